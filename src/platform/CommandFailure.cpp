#include "CommandFailure.h"

QString failureText(const QString &lead, const Failure &failure)
{
    return lead + failure.description + QStringLiteral(" - ") + QString::number(failure.number);
}
