#pragma once
// User and password of one ClickHouse server. Holds a secret: no text, JSON
// or equality on purpose.

#include <string>

namespace vorn {

struct ClickHouseCredentials {
    std::string user;
    std::string password;
};

} // namespace vorn
