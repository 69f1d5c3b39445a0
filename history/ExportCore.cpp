/*
 * Runs one export from its job to an outcome, turning each failure into an ExportEnd and a message
 * instead of letting it escape.
 */
#include "history/ExportCore.h"

#include "history/ExportFolder.h"
#include "platform/CancelRequest.h"
#include "platform/CaughtFailure.h"
#include "platform/Exception.h"
#include "platform/FileNames.h"

ExportOutcome RunExport(const ExportJob& job, ExportTools& tools) {
    ExportOutcome outcome;
    try {
        outcome.source = ExpandFileName(job.source);
        outcome.destination = ExpandFileName(job.destination);
        // The destination is checked before the source is opened, so a refused destination fails
        // without reading anything; if anything later throws, output's destructor removes what was
        // written.
        ExportFolder output(outcome.destination);
        const HistorySource source = job.sourceIsFolder ? OpenHistoryFolder(outcome.source)
                                                        : OpenHistoryBackup(outcome.source, job.names, job.largestMember);
        outcome.summary = ExportHistory(source, job.options, output, tools.bar, tools.cancel);
        output.Commit();
        outcome.end = ExportEnd::Written;
    } catch (const WorkCancelled&) {
        outcome.end = ExportEnd::Stopped;
    } catch (const ExportFolderRefused& error) {
        outcome.end = ExportEnd::Refused;
        outcome.failure = error.what();
    } catch (const HistorySourceError& error) {
        outcome.end = ExportEnd::SourceUnreadable;
        outcome.failure = error.what();
    } catch (const Exception& error) {
        outcome.end = ExportEnd::Failed;
        outcome.failure = error.Message();
    } catch (...) {
        outcome.end = ExportEnd::Unexpected;
        outcome.failure = CaughtFailureText();
    }
    return outcome;
}
