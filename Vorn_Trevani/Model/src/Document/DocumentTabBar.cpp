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
    json::requireObject(stored, "the tab bar state");
    m_stored = stored;
}

} // namespace vorn
