#include "history/ReadProblems.h"

#include <map>

namespace {

constexpr std::size_t PlacesShown = 3;

// What, without the values in brackets that differ from place to place.
std::string KindOf(const std::string& what) {
    std::string kind;
    int depth = 0;
    for (char c : what) {
        if (c == '(') ++depth;
        if (depth == 0) kind += c;
        if (c == ')' && depth > 0) --depth;
    }
    std::string tidy;
    for (char c : kind) {
        if (c == ' ' && (tidy.empty() || tidy.back() == ' ')) continue;
        tidy += c;
    }
    while (!tidy.empty() && tidy.back() == ' ') tidy.pop_back();
    for (std::size_t at; (at = tidy.find(" :")) != std::string::npos;) tidy.erase(at, 1);
    for (std::size_t at; (at = tidy.find(" ,")) != std::string::npos;) tidy.erase(at, 1);
    return tidy;
}

struct Group {
    std::size_t count = 0;
    const ReadProblem* first = nullptr;
    std::vector<std::string> places;
};

}  // namespace

std::vector<std::string> GroupedProblemLines(const std::vector<ReadProblem>& problems, std::size_t maxLines) {
    std::vector<Group> groups;
    std::map<std::string, std::size_t> byKind;
    for (const ReadProblem& problem : problems) {
        const auto [it, added] = byKind.emplace(KindOf(problem.what), groups.size());
        if (added) groups.push_back({0, &problem, {}});
        Group& group = groups[it->second];
        ++group.count;
        if (group.places.size() < PlacesShown && !problem.where.empty()) group.places.push_back(problem.where);
    }
    std::vector<std::string> lines;
    for (std::size_t k = 0; k < groups.size(); ++k) {
        if (maxLines != 0 && lines.size() + 1 == maxLines && k + 1 < groups.size()) {
            lines.push_back("and " + std::to_string(groups.size() - k) + " other kinds of problem: problems.txt lists every one");
            break;
        }
        const Group& group = groups[k];
        if (group.count == 1) {
            lines.push_back(group.first->Line());
            continue;
        }
        std::string line = KindOf(group.first->what) + ": " + std::to_string(group.count) + " times";
        for (std::size_t p = 0; p < group.places.size(); ++p) line += (p == 0 ? ", at " : "; ") + group.places[p];
        if (group.count > group.places.size() && !group.places.empty()) line += "; and " + std::to_string(group.count - group.places.size()) + " more";
        lines.push_back(line);
    }
    return lines;
}

std::size_t CountOutcome(const std::vector<ReadProblem>& problems, ReadProblem::Outcome outcome) {
    std::size_t count = 0;
    for (const ReadProblem& problem : problems) count += problem.outcome == outcome;
    return count;
}
