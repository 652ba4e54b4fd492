/*
 * Keeps the tab bar state as raw JSON and decodes the selected tab from it on demand.
 */
#include "VornTrevani/Document/DocumentTabBar.h"

namespace vorn {

StoredTabBarState::StoredTabBarState()
{
    m_stored = Json::object();
    m_stored["history"] = Json::array();
    m_stored["selectedTab"] = nullptr;
    m_stored["temporaryTab"] = nullptr;
    m_stored["historyOffset"] = 0;
    m_stored["tabs"] = Json::array();
}

StoredTabBarState::StoredTabBarState(const Json& stored)
{
    // Checked before the assignment, so only an object gets stored.
    json::requireObject(stored, "the tab bar state");
    m_stored = stored;
}

std::optional<TabReference> StoredTabBarState::selectedTab() const
{
    const auto it = m_stored.find("selectedTab");
    // A missing key and the null of a fresh state both mean no selection.
    if (it == m_stored.end() || !it->is_object())
        return std::nullopt;
    // A selection that can't be decoded, such as one with an unknown item kind, reads as none
    // instead of failing the caller.
    try {
        return TabReference{uuidFromJson(json::member(*it, "id")), documentItemTypeFromJson(json::member(*it, "itemType"))};
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

} // namespace vorn
