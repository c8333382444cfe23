#include "skin/SkinLabel.h"

SkinLabel::SkinLabel(const QString &text, QWidget *parent) : QLabel(text, parent) {}

void SkinLabel::setLabelEnabled(bool enabled)
{
    if (enabled == m_labelEnabled)
        return;
    m_labelEnabled = enabled;
    // The skin puts its disabled colour in the placeholder role; without a skin
    // that role is the style's own greyed text colour.
    setForegroundRole(enabled ? QPalette::WindowText : QPalette::PlaceholderText);
    update();
}
