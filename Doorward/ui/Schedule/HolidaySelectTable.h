#pragma once

#include "TesselGUIToolkit/TableWidget.h"

namespace Doorward {

class CHolidayTableDelegate;

// The table of the holiday groups chosen for a template (serial number, name, remark); its
// owner fills the rows.
class CHolidaySelectTable : public TesselGUIToolkit::CTableWidget {
    Q_OBJECT

public:
    explicit CHolidaySelectTable(QWidget* parent = nullptr);
    ~CHolidaySelectTable() override;

    CHolidayTableDelegate* GetDelegate() const { return m_pDelegate; }

private:
    CHolidayTableDelegate* m_pDelegate = nullptr;
};

} // namespace Doorward
