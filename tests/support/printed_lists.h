// Lists of numbers written as a reader writes them: "10, 39, 40-44, 49"
// (a run a-b takes every number from a to b; a descending run b-a counts
// down). Table tests write their rows this way, so that a row reads as the
// rule it holds.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace vk::test {

// The numbers of the list in the order written.
inline std::vector<int32_t> listed(const std::string& text) {
    std::vector<int32_t> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] < '0' || text[i] > '9')) ++i;
        if (i >= text.size()) break;
        char* end = nullptr;
        const int32_t a = static_cast<int32_t>(std::strtol(text.c_str() + i, &end, 10));
        i = static_cast<size_t>(end - text.c_str());
        if (i < text.size() && text[i] == '-' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9') {
            const int32_t b = static_cast<int32_t>(std::strtol(text.c_str() + i + 1, &end, 10));
            i = static_cast<size_t>(end - text.c_str());
            for (int32_t v = a;; v += (b >= a ? 1 : -1)) {
                out.push_back(v);
                if (v == b) break;
            }
        } else {
            out.push_back(a);
        }
    }
    return out;
}

// The numbers of the list as a set.
inline std::set<int32_t> listed_set(const std::string& text) {
    const std::vector<int32_t> v = listed(text);
    return std::set<int32_t>(v.begin(), v.end());
}

}  // namespace vk::test
