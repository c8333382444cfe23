// What a command does with a failure: skip the step and go on, or end and tell
// the user "<action> Error: <description> - <number>" (Cleanse, Save
// Settings, ...).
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

// Our own errors carry both parts; running out of memory is number 7 ("Out of
// memory"); anything else the library throws is number 51 ("Internal error")
// with the library's own description.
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

// "<action> Error: <description> - <number>", the number in signed decimal.
QString failureText(const QString &action, const Failure &failure);
