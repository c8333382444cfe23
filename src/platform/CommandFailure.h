// What a command does with a failure: skip the step and go on, or end and tell
// the user the failure's description and number, in "<lead><description> -
// <number>" messages ("Cleanse Error: ...", "Error saving document: ...").
#pragma once

#include "AppError.h"

#include <QString>

#include <exception>
#include <new>
#include <optional>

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
        return Failure{QStringLiteral("Out of memory"), 7};
    } catch (const std::exception &error) {
        return Failure{QString::fromLocal8Bit(error.what()), 51};
    } catch (...) {
        return Failure{QStringLiteral("Internal error"), 51};
    }
}

// For the commands that skip a step that fails and go on with the next.
template <class Step> void skipOnFailure(Step &&step)
{
    try {
        step();
    } catch (const std::exception &) {
    }
}

// lead, then "<description> - <number>": lead is "Cleanse Error: ", or a
// message worded the other way round such as "Error saving document: ".
QString failureText(const QString &lead, const Failure &failure);
