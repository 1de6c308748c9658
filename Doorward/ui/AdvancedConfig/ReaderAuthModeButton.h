#pragma once

#include "TesselGUIToolkit/ToolPushButton.h"

#include <QIcon>

namespace Doorward {

// The button of one card-reader authentication mode: it carries the mode and shows its icon.
class CReaderAuthModeButton : public TesselGUIToolkit::CToolPushButton {
    Q_OBJECT

public:
    explicit CReaderAuthModeButton(QWidget* parent = nullptr);
    ~CReaderAuthModeButton() override;

    void SetMode(int mode);
    int GetMode() const { return m_nMode; }
    // The icon of modes 2 to 24; an empty icon for every other value.
    static QIcon ModeIcon(int mode);

private:
    int m_nMode = 0;
};

} // namespace Doorward
