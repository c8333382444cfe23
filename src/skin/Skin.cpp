#include "skin/Skin.h"

#include "platform/AppError.h"
#include "skin/SkinFile.h"
#include "skin/SkinStyle.h"

#include <QCheckBox>
#include <QDir>
#include <QRadioButton>
#include <QStringList>
#include <QWidget>

namespace
{

// Our part of a window's style sheet starts here; whatever stands before it is
// the window's own and is kept.
const QString kSheetMarker = QStringLiteral("\n/* tidewell-skin */\n");

// Where a widget keeps the palette it had before it was first skinned, so that
// a later skin starts from it again instead of from the previous skin.
constexpr const char *kOwnPalette = "_tidewell_skin_own_palette";
// Whether a control took its font from its parent before it was first skinned.
constexpr const char *kInheritsFont = "_tidewell_skin_inherits_font";

std::int32_t errorNumber(SkinFault fault)
{
    switch (fault) {
    case SkinFault::NotFound:
        return errc::FileNotFound;
    case SkinFault::CannotRead:
        return errc::PathFileAccessError;
    case SkinFault::Invalid:
    case SkinFault::None:
        break;
    }
    return errc::InvalidPropertyValue;
}

QString describe(const QString &path, const SkinReadResult &r)
{
    if (path.isEmpty())
        return QStringLiteral("No skin file was named");
    const QString file = QStringLiteral("Skin file \"%1\"").arg(QDir::toNativeSeparators(path));
    if (r.line > 0)
        return QStringLiteral("%1, line %2: %3").arg(file).arg(r.line).arg(r.problem);
    return QStringLiteral("%1: %2").arg(file, r.problem);
}

// Popups such as menus belong to the window that opens them; other windows
// below it (the dialogs it owns) take their own skin.
bool belongsToWindow(const QWidget *w)
{
    return w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip;
}

// The palette a widget had of its own before it was first skinned. Only the
// roles the program set itself are in its resolve mask.
QPalette ownPalette(QWidget *w)
{
    QVariant own = w->property(kOwnPalette);
    if (!own.isValid()) {
        own = QVariant::fromValue(w->palette());
        w->setProperty(kOwnPalette, own);
    }
    return own.value<QPalette>();
}

// Gives the widget and its controls the inherited palette, keeping the roles
// each one set itself, the way Qt hands a palette down when no style sheet is
// in the way. Style sheets stop that hand-down, so it is done here once, and
// each widget holds its palette as its own.
void dressTree(QWidget *w, const QPalette &inherited)
{
    const QPalette own = ownPalette(w);
    QPalette p = own.resolve(inherited);
    p.setResolveMask(own.resolveMask() | inherited.resolveMask());
    if ((qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) &&
        !(own.resolveMask() & (QPalette::ResolveMask(1) << QPalette::Window))) {
        // Styles such as Fusion outline the box with the Window colour darkened;
        // on a dark skin that outline vanishes. This makes it the frame colour.
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            p.setColor(g, QPalette::Window, p.color(g, QPalette::Mid).lighter(140));
    }
    w->setPalette(p);

    for (QObject *child : w->children()) {
        auto *c = qobject_cast<QWidget *>(child);
        if (c && (!c->isWindow() || belongsToWindow(c)))
            dressTree(c, p);
    }
}

// Gives every control that had no font of its own before it was first skinned
// its parent's font, as Qt hands a font down when no style sheet is in the way.
// Style sheets stop that hand-down, and taking one away and setting one again
// left such a control with the application's font, so that each apply made
// the texts larger than a fresh start shows them.
void dressFonts(QWidget *w)
{
    for (QObject *child : w->children()) {
        auto *c = qobject_cast<QWidget *>(child);
        if (!c || (c->isWindow() && !belongsToWindow(c)))
            continue;
        QVariant inherits = c->property(kInheritsFont);
        if (!inherits.isValid()) {
            // A popup takes its opener's font only where Qt would hand it down.
            const bool handedDown = !c->isWindow() || c->testAttribute(Qt::WA_WindowPropagation);
            inherits = handedDown && !c->testAttribute(Qt::WA_SetFont);
            c->setProperty(kInheritsFont, inherits);
        }
        if (inherits.toBool())
            c->setFont(w->font());
        dressFonts(c);
    }
}

// The window's own controls and popups: its children that are not windows of
// their own.
QList<QWidget *> windowControls(QWidget *window)
{
    QList<QWidget *> controls;
    for (QObject *child : window->children()) {
        auto *c = qobject_cast<QWidget *>(child);
        if (c && (!c->isWindow() || belongsToWindow(c)))
            controls << c;
    }
    return controls;
}

} // namespace

Skin::Skin(QObject *parent) : QObject(parent) {}

Skin::~Skin() = default;

void Skin::LoadSkin(const QString &path)
{
    SkinReadResult result = readSkinFile(path);
    if (!result.skin)
        throw AppError(errorNumber(result.fault), "tidewell.Skin",
                       describe(path, result).toStdString());
    m_data = std::make_unique<SkinData>(std::move(*result.skin));
}

void Skin::ApplySkin(QWidget *window)
{
    if (!window || !m_data)
        return;

    // The sheet goes on the window's controls, never on the window itself: Qt
    // hands a window's style sheet down to every window it owns (dialogs,
    // message boxes, the help window), which wear their own skin or none.
    const QList<QWidget *> controls = windowControls(window);
    QStringList ownSheets;
    for (QWidget *control : controls) {
        QString sheet = control->styleSheet();
        if (const qsizetype at = sheet.indexOf(kSheetMarker); at >= 0)
            sheet.truncate(at);
        ownSheets << sheet;
        // Taking the style sheet away first lets every widget give back the
        // palette the previous sheet fixed on it, so nothing of an earlier
        // skin stays.
        control->setStyleSheet(QString());
    }

    dressTree(window, skinPalette(*m_data));

    const QString skinSheet = kSheetMarker + skinStyleSheet(*m_data);
    for (qsizetype i = 0; i < controls.size(); ++i)
        controls[i]->setStyleSheet(ownSheets[i] + skinSheet);
    dressFonts(window);
}

void Skin::HandDownFont(QWidget *control)
{
    if (control)
        dressFonts(control);
}

bool Skin::isLoaded() const
{
    return m_data != nullptr;
}

QString Skin::skinName() const
{
    return m_data ? m_data->name : QString();
}
