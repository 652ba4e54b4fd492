#pragma once
// The kinds of the frame pages that other features open by name (menus,
// toolbar items, tab commands). Each page registers its kind — what it shows
// and its icon — with the page itself, in its own feature; a page no other
// feature opens needs no name here. A kind's name is also the key its tabs'
// ids derive from the frame's id with (derivedUuid), as projects store them.

#include "VornTrevani/Document/DocumentItemType.h"

namespace vorn::framePageKinds {

inline constexpr DocumentItemType changeHistory{"ChangeHistory"};
inline constexpr DocumentItemType profile{"Profile"};
inline constexpr DocumentItemType dictionary{"Dictionary"};

} // namespace vorn::framePageKinds
