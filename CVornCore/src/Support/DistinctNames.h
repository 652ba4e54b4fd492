#pragma once
// Column names made distinct as a reader adds them: a name already taken
// gets "_1", "_2", … (the first that is free). Each name costs about one
// lookup however often names repeat: a file's columns are outside input,
// and 16,384 equal names must not take 16,384² comparisons.

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace cvorn {

class DistinctNames {
public:
    // `name`, or the first free suffixed form of it; taken from now on.
    std::string add(std::string name)
    {
        if (m_taken.contains(name)) {
            // The suffixes below the one remembered are taken already.
            int& next = m_nextSuffix.try_emplace(name, 1).first->second;
            const std::string base = name;
            do
                name = base + "_" + std::to_string(next++);
            while (m_taken.contains(name));
        }
        m_taken.insert(name);
        return name;
    }

private:
    std::unordered_set<std::string> m_taken;
    std::unordered_map<std::string, int> m_nextSuffix; // by the name repeated
};

} // namespace cvorn
