#pragma once
// User and password of one PostgreSQL server. Holds a secret: no text, JSON
// or equality on purpose.

#include <string>

namespace vorn {

struct PostgresCredentials {
    std::string user;
    std::string password;
};

} // namespace vorn
