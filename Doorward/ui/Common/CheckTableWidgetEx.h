#pragma once

#include "ui/Common/CheckTableWidget.h"

namespace Doorward {

// The two-column form used by the card issuing frame.
class CCheckTableWidgetEx : public CCheckTableWidget {
    Q_OBJECT

public:
    explicit CCheckTableWidgetEx(QWidget* parent = nullptr);
    ~CCheckTableWidgetEx() override;
};

} // namespace Doorward
