#pragma once
// The scoring both fuzzy matchers share (the editor's completion list and
// Open Quickly): a greedy walk over a candidate's characters that takes
// each one as soon as it fits the next unmatched part of the query and
// never gives it back. Each character of a run of consecutive hits weighs
// twice the one before plus one (1, 3, 7, 15…), so one long run beats
// several short ones; the weight saturates at the largest 64-bit value
// instead of overflowing. The runs are kept so rows can show them.
//
// What a "character" is and how a candidate's character is compared with
// the query stay with each matcher: `match(position, consumed)` answers
// how many characters of the query the candidate's character `position`
// takes when `consumed` are taken already (0: it does not fit, also once
// the query is used up).
//
// Pure; any thread.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace vorn {

// A run of hits: positions among the candidate's characters.
struct FuzzyRun {
    int64_t location = 0;
    int64_t length = 0;
};

struct FuzzyRunScore {
    int64_t weight = 0;
    size_t consumed = 0; // characters of the query taken
    std::vector<FuzzyRun> runs; // ascending, never adjacent
};

template <class Match>
[[nodiscard]] FuzzyRunScore scoreFuzzyRuns(size_t characterCount, Match&& match)
{
    constexpr int64_t most = std::numeric_limits<int64_t>::max();
    FuzzyRunScore score;
    int64_t runWeight = 0;
    FuzzyRun run;
    for (size_t position = 0; position < characterCount; ++position) {
        if (const size_t taken = match(position, score.consumed); taken > 0) {
            score.consumed += taken;
            runWeight = runWeight > (most - 1) / 2 ? most : 2 * runWeight + 1;
            score.weight = score.weight > most - runWeight ? most : score.weight + runWeight;
            ++run.length;
        } else {
            if (run.length > 0)
                score.runs.push_back(run);
            run = {int64_t(position) + 1, 0};
            runWeight = 0;
        }
    }
    if (run.length > 0)
        score.runs.push_back(run);
    return score;
}

} // namespace vorn
