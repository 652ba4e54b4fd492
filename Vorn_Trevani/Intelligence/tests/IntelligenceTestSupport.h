#pragma once
// What the tests of the assistant's model share beyond the fake HTTP
// server: the test support's waiting and capturing helpers.

#include "FakeHttpServer.h"

#include "VornTrevani/TestSupport/TestSupport.h"
