#pragma once
// The figures of a column card as text: four rows of title and value chosen
// by the column's kind (numeric, Boolean, temporal, text and the rest). An
// absent figure reads "—"; a count with its share of the rows reads
// "1 (< 0.1%)". Values, in the current locale.

#include "VornTrevani/Profile/ProfileColumnData.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace vorn {

enum class ProfileColumnKind { numeric, boolean, temporal, text };

[[nodiscard]] ProfileColumnKind profileColumnKind(const CastableType& type);

struct ProfileCardRow {
    QString title;
    QString value;
    friend bool operator==(const ProfileCardRow&, const ProfileCardRow&) = default;
};

// Three or four rows (text columns have three).
[[nodiscard]] std::vector<ProfileCardRow> profileCardRows(const ProfileColumnData& column);

[[nodiscard]] QString countWithShare(std::optional<int64_t> count, std::optional<int64_t> totalRows);

} // namespace vorn
