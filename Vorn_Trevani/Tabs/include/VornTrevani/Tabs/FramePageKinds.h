#pragma once
// The kinds of the frame pages that other features open by name (menus,
// toolbar items, tab commands). Each page registers its kind — what it shows
// and its icon — with the page itself, in its own feature; a page no other
// feature opens needs no name here.

#include "VornTrevani/Document/DerivedUuid.h"
#include "VornTrevani/Document/DocumentItemType.h"

namespace vorn::framePageKinds {

inline constexpr DocumentItemType changeHistory{derivedUuidKeys::changeHistory};
inline constexpr DocumentItemType profile{derivedUuidKeys::profile};
inline constexpr DocumentItemType dictionary{derivedUuidKeys::dictionary};

} // namespace vorn::framePageKinds
