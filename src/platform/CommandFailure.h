// What a command does with a failure: skip the step and go on, or end and tell
// the user the failure's description and number, in "<lead><description> -
// <number>" messages ("Cleanse Error: ...", "Error saving document: ...").
#pragma once

#include "platform/AppError.h"

#include <QLoggingCategory>
#include <QString>

#include <exception>
#include <new>
#include <optional>

// The failures that commands skip, one line each with where the step was
// written; off by default (QT_LOGGING_RULES="tidewell.skipped.debug=true").
Q_DECLARE_LOGGING_CATEGORY(lcSkippedFailure)

struct Failure {
    QString description;
    qint32 number;
};

// Runs the command and gives its failure, if any. Our own errors carry their
// description and number; running out of memory is number 7 ("Out of
// memory"); anything else the library throws is number 51 ("Internal error")
// with the library's own description, or that description alone when it gives none.
template <class Command> std::optional<Failure> runReportingFailure(Command &&command)
{
    try {
        command();
        return std::nullopt;
    } catch (const AppError &error) {
        return Failure{QString::fromStdString(error.description), error.number};
    } catch (const std::bad_alloc &) {
        return Failure{QStringLiteral("Out of memory"), errc::OutOfMemory};
    } catch (const std::exception &error) {
        return Failure{QString::fromLocal8Bit(error.what()), errc::InternalError};
    } catch (...) {
        return Failure{QStringLiteral("Internal error"), errc::InternalError};
    }
}

// Where a skipped step was written. (The compilers' builtins, which
// std::source_location is made of, and which every compiler we build with has.)
struct StepPlace {
    const char *file;
    int line;
    const char *function;
};
void logSkippedFailure(const std::exception &error, const StepPlace &where);

// For the commands that skip a step that fails and go on with the next.
template <class Step>
void skipOnFailure(Step &&step, const char *file = __builtin_FILE(), int line = __builtin_LINE(),
                   const char *function = __builtin_FUNCTION())
{
    try {
        step();
    } catch (const std::exception &error) {
        logSkippedFailure(error, StepPlace{file, line, function});
    }
}

// lead, then "<description> - <number>": lead is "Cleanse Error: ", or a
// message worded the other way round such as "Error saving document: ".
QString failureText(const QString &lead, const Failure &failure);
