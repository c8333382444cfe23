/*
 * Turns a skin's colours and numbers into a QPalette and a Qt style sheet, building each anew on
 * every call with no shared state. mixColours is the source of every derived shade: bevels, hover
 * and pressed button fills, and the half-tone fills of disabled parts. skinStyleSheet fills the
 * tokens of a fixed template by plain text replacement, with colour names or whole numbers. shade
 * turns a button fill into a vertical gradient when the skin asks for one.
 */
#include "skin/SkinStyle.h"

#include "skin/SkinFile.h"

#include <QColor>

#include <algorithm>
#include <utility>
#include <vector>

QColor mixColours(const QColor &a, const QColor &b, double towardB)
{
    // Clamping makes any weight below 0 give a and any weight above 1 give b.
    const double t = std::clamp(towardB, 0.0, 1.0);
    // The result always lies between x and y, so it is never negative and adding 0.5 before
    // truncating rounds half up. For example, red 200 moved 0.35 toward 255 gives 200 + 55 * 0.35
    // = 219.25, plus 0.5 is 219.75, which truncates to 219.
    auto mix = [t](int x, int y) { return static_cast<int>(x + (y - x) * t + 0.5); };
    // Alpha is not blended: the three-channel QColor constructor makes the result opaque.
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

// Every group gets the same roles. The Disabled group differs in only two ways: its text roles
// take the skin's disabled colour, and its Base and Highlight are mixed halfway toward the window
// colour. For example, base #ffffff with window #dfe6ee gives a disabled Base of #eff3f7.
QPalette skinPalette(const SkinData &s)
{
    const QColor white(255, 255, 255);
    const QColor black(0, 0, 0);

    // Roles not set below keep the values of a default-constructed palette.
    QPalette p;
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool off = g == QPalette::Disabled;
        p.setColor(g, QPalette::Window, s.window);
        p.setColor(g, QPalette::WindowText, off ? s.disabled : s.text);
        p.setColor(g, QPalette::Base, off ? mixColours(s.base, s.window, 0.5) : s.base);
        p.setColor(g, QPalette::AlternateBase, mixColours(s.base, s.window, 0.3));
        p.setColor(g, QPalette::ToolTipBase, s.base);
        p.setColor(g, QPalette::ToolTipText, s.text);
        // This role holds the disabled colour in the Active group too. SkinLabel switches to it to
        // look disabled while it stays enabled.
        p.setColor(g, QPalette::PlaceholderText, s.disabled);
        p.setColor(g, QPalette::Text, off ? s.disabled : s.text);
        p.setColor(g, QPalette::Button, s.button);
        p.setColor(g, QPalette::ButtonText, off ? s.disabled : s.buttonText);
        p.setColor(g, QPalette::BrightText, s.highlightText);
        // The bevel shades that some styles draw frames and handles with.
        p.setColor(g, QPalette::Light, mixColours(s.button, white, 0.35));
        p.setColor(g, QPalette::Midlight, mixColours(s.button, white, 0.18));
        p.setColor(g, QPalette::Mid, s.frame);
        p.setColor(g, QPalette::Dark, mixColours(s.frame, black, 0.25));
        p.setColor(g, QPalette::Shadow, mixColours(s.frame, black, 0.55));
        p.setColor(g, QPalette::Highlight,
                   off ? mixColours(s.highlight, s.window, 0.5) : s.highlight);
        p.setColor(g, QPalette::HighlightedText, s.highlightText);
        p.setColor(g, QPalette::Link, s.link);
        p.setColor(g, QPalette::LinkVisited, mixColours(s.link, s.text, 0.35));
    }
    return p;
}

namespace
{

// Everything below is filled in from checked colours and numbers; no text of
// the skin file ever reaches the sheet. The set of selectors never depends on
// the skin.
const char *const kTemplate = R"(
QPushButton {
    color: {button-text};
    background: {button-bg};
    border: {border}px solid {frame};
    border-radius: {radius}px;
    padding: 2px 10px;
}
QPushButton:hover { background: {button-hover}; }
QPushButton:pressed, QPushButton:checked { background: {button-pressed}; }
QPushButton:default { border-color: {highlight}; }
QPushButton:focus {
    border: {focus-border}px solid {highlight};
    padding: 1px 9px;
}
QPushButton:disabled {
    color: {disabled};
    background: {button-off};
    border-color: {frame-off};
}
QCheckBox, QRadioButton {
    border: 1px solid transparent;
    border-radius: 2px;
}
QCheckBox:focus, QRadioButton:focus { border-color: {highlight}; }
QGroupBox {
    color: {text};
    border: {border}px solid {frame};
    border-radius: {radius}px;
    margin-top: 0.7em;
    padding-top: 0.3em;
}
QGroupBox[title=""] { margin-top: 0px; padding-top: 0px; }
QGroupBox::title {
    subcontrol-origin: margin;
    subcontrol-position: top left;
    left: 8px;
    padding: 0px 3px;
    color: {text};
}
QGroupBox:disabled, QGroupBox::title:disabled { color: {disabled}; }
QLineEdit, QPlainTextEdit, QTextEdit {
    color: {text};
    background-color: {base};
    border: {edit-border}px solid {frame};
    selection-color: {highlight-text};
    selection-background-color: {highlight};
}
QLineEdit { border-radius: {edit-radius}px; padding: 0px 2px; }
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus { border-color: {highlight}; }
QLineEdit:disabled, QPlainTextEdit:disabled, QTextEdit:disabled {
    color: {disabled};
    background-color: {base-off};
    border-color: {frame-off};
}
QComboBox {
    color: {text};
    background-color: {base};
    border: {edit-border}px solid {frame};
    border-radius: {edit-radius}px;
    padding: 1px 4px;
    selection-color: {highlight-text};
    selection-background-color: {highlight};
}
QComboBox:focus {
    border: {edit-focus-border}px solid {highlight};
    padding: 0px 3px;
}
QComboBox:disabled {
    color: {disabled};
    background-color: {base-off};
    border-color: {frame-off};
}
QTabWidget::pane {
    border: {edit-border}px solid {frame};
    border-radius: {edit-radius}px;
    top: -{edit-border}px;
}
QTabBar::tab {
    color: {text};
    background: {button-off};
    border: {edit-border}px solid {frame};
    border-top-left-radius: {edit-radius}px;
    border-top-right-radius: {edit-radius}px;
    padding: 3px 10px;
    margin-right: 1px;
}
QTabBar::tab:!selected { margin-top: 2px; }
QTabBar::tab:selected { background: {window}; border-bottom-color: {window}; }
QTabBar::tab:selected:focus {
    border-top: {edit-focus-border}px solid {highlight};
    padding-top: 2px;
}
QTabBar::tab:disabled { color: {disabled}; }
QAbstractItemView {
    color: {text};
    background-color: {base};
    selection-color: {highlight-text};
    selection-background-color: {highlight};
}
QMenuBar { color: {text}; background-color: {window}; }
QMenuBar::item { background: transparent; padding: 3px 8px; }
QMenuBar::item:selected, QMenuBar::item:pressed {
    color: {highlight-text};
    background-color: {highlight};
}
QMenuBar::item:disabled { color: {disabled}; }
QMenu {
    color: {text};
    background-color: {base};
    border: 1px solid {frame};
    padding: 2px 0px;
}
QMenu::item { background: transparent; padding: 4px 24px 4px 24px; }
QMenu::item:selected { color: {highlight-text}; background-color: {highlight}; }
QMenu::item:disabled { color: {disabled}; background: transparent; }
QMenu::separator { height: 1px; background: {frame}; margin: 3px 6px; }
QLabel[skinLink="true"] { color: {link}; }
QToolTip { color: {text}; background-color: {base}; border: 1px solid {frame}; }
)";

// Without a gradient the fill is the plain #rrggbb name. With one, the fill runs top to bottom
// from the colour mixed 30% toward white down to the colour itself.
QString shade(const QColor &c, bool gradient)
{
    if (!gradient)
        return c.name();
    const QColor top = mixColours(c, QColor(255, 255, 255), 0.30);
    return QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2)")
        .arg(top.name(), c.name());
}

} // namespace

QString skinStyleSheet(const SkinData &s)
{
    // Hover is 25% and pressed is 45% of the way toward the highlight. The pressed fill stays flat
    // even when gradients are on.
    const QColor hover = mixColours(s.button, s.highlight, 0.25);
    const QColor pressed = mixColours(s.button, s.highlight, 0.45);
    // Edits, combo boxes and tabs keep at least a one-pixel frame. For border-width 0, buttons and
    // group boxes get {border}=0 and {focus-border}=1, while edits get {edit-border}=1 and
    // {edit-focus-border}=2.
    const int editBorder = std::max(1, s.borderWidth);

    // Order does not matter here. Each token ends in '}', so {highlight} never matches inside
    // {highlight-text}. No value contains '{', so a replacement cannot create a token for a later
    // pass. Every token is replaced at each place it occurs.
    const std::vector<std::pair<QString, QString>> values = {
        {QStringLiteral("{button-text}"), s.buttonText.name()},
        {QStringLiteral("{button-bg}"), shade(s.button, s.gradient)},
        {QStringLiteral("{button-hover}"), shade(hover, s.gradient)},
        {QStringLiteral("{button-pressed}"), pressed.name()},
        {QStringLiteral("{button-off}"), mixColours(s.button, s.window, 0.5).name()},
        {QStringLiteral("{frame-off}"), mixColours(s.frame, s.window, 0.5).name()},
        {QStringLiteral("{base-off}"), mixColours(s.base, s.window, 0.5).name()},
        {QStringLiteral("{border}"), QString::number(s.borderWidth)},
        {QStringLiteral("{edit-border}"), QString::number(editBorder)},
        // One pixel wider than the border, with one pixel less padding, so that
        // the focus shows without moving the caption.
        {QStringLiteral("{focus-border}"), QString::number(s.borderWidth + 1)},
        {QStringLiteral("{edit-focus-border}"), QString::number(editBorder + 1)},
        {QStringLiteral("{radius}"), QString::number(s.cornerRadius)},
        {QStringLiteral("{edit-radius}"), QString::number(std::min(s.cornerRadius, 3))},
        {QStringLiteral("{highlight-text}"), s.highlightText.name()},
        {QStringLiteral("{highlight}"), s.highlight.name()},
        {QStringLiteral("{disabled}"), s.disabled.name()},
        {QStringLiteral("{window}"), s.window.name()},
        {QStringLiteral("{frame}"), s.frame.name()},
        {QStringLiteral("{text}"), s.text.name()},
        {QStringLiteral("{base}"), s.base.name()},
        {QStringLiteral("{link}"), s.link.name()},
    };
    // The template is pure ASCII, so decoding it as Latin-1 is exact.
    QString sheet = QString::fromLatin1(kTemplate);
    for (const auto &[token, value] : values)
        sheet.replace(token, value);
    // Corner radius 12 gives 12px buttons and group boxes but 3px edits, combo boxes and tabs,
    // because {edit-radius} is capped at 3.
    return sheet;
}
