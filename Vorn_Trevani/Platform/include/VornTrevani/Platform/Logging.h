#pragma once
// Logging and soft assertions.
//
// Every feature logs in categories of its own under the application's
// subsystem, "com.vorntrevani.<Component>" (for example
// "com.vorntrevani.Document"), so one rule turns a component's messages
// on or off. A feature declares its category in one of its .cpp files with
// VORN_LOGGING_CATEGORY and in a private header with Q_DECLARE_LOGGING_CATEGORY.
//
// Debug messages are off unless asked for, as a Linux program's are: info,
// warnings and worse are written by default, and a rule in QT_LOGGING_RULES
// ("com.vorntrevani.Pipeline.debug=true") turns a component's debug
// lines on. Diagnostics that trace normal work belong at debug level.
//
// VORN_CHECK(condition) is the check for a broken invariant of our own code
// in places where stopping would cost the user their work: it evaluates to
// the condition, and when that is false it logs the condition with its file
// and line as a warning in "com.vorntrevani.Check" and lets the caller
// recover (typically by skipping the step):
//
//     if (!VORN_CHECK(index < m_rows.size()))
//         return;
//
// It never aborts and is never compiled out. It is not for bad input: a
// user's file or a peer's message gets a clear error, not a failed check. The
// test harness turns the warning into a test failure.

#include <QLoggingCategory>

// Defines the category `name` as "com.vorntrevani." `component`, with
// debug messages off by default.
#define VORN_LOGGING_CATEGORY(name, component) Q_LOGGING_CATEGORY(name, "com.vorntrevani." component, QtInfoMsg)

namespace vorn {

// Logs one failed check. Use VORN_CHECK.
void reportFailedCheck(const char* condition, const char* file, int line);

// Sends what the core tells without a log of its caller's ("the old cache
// folder … is left alone") to the category "com.vorntrevani.Core". Called
// once by the application at start-up.
void routeCoreLinesToTheLog();

} // namespace vorn

// The comma keeps the value of a failed check visibly false to the compiler.
#define VORN_CHECK(condition) (Q_LIKELY(condition) || (::vorn::reportFailedCheck(#condition, __FILE__, __LINE__), false))
