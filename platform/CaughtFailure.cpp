/*
 * Rethrows the exception being handled and turns it into a message, from the most specific type to
 * the catch-all.
 */
#include "platform/CaughtFailure.h"

#include "platform/Exception.h"

#include <exception>
#include <new>

std::string CaughtFailureText() {
    try {
        // A bare throw needs an active exception; outside a handler it calls std::terminate.
        throw;
    } catch (const Exception& error) {
        return error.Message();
    } catch (const std::bad_alloc&) {
        return "There is not enough memory";
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "Unknown failure";
    }
}
