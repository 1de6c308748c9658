/*
 * Declares a search dialog made of four filter fields, two buttons and a paged table over one item
 * model. The slots fill and empty that model from the persons held in the dialog. The accessors
 * return plain pointers to objects the dialog owns, so they must not be deleted or used after it
 * is gone.
 */
#pragma once

#include "logical/RefPtr.h"

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;

namespace TesselGUIToolkit {
class CMultiPageTableView;
} // namespace TesselGUIToolkit

namespace Doorward {

class CAcessGroup;
class CPersonel;

// Which access rights a person has: persons filtered by number, name, card number and group
// name, each listed with the devices, doors and schedule of each matching group. Read only.
class CAccessGroupAdvancedSearch : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    // The values are model column numbers. The header texts, the widths and the cells of a row are
    // listed in this same order, and kColumnCount must stay last because it sizes those arrays.
    enum Column { kColCode = 0, kColName, kColCards, kColGroup, kColDevice, kColDoor, kColSchedule, kColumnCount };

    explicit CAccessGroupAdvancedSearch(QWidget* parent = nullptr);
    ~CAccessGroupAdvancedSearch() override;

    QLineEdit* PersonelNoEdit() const { return m_pEditPersonelNo; }
    QLineEdit* PersonelNameEdit() const { return m_pEditPersonelName; }
    QLineEdit* CardNoEdit() const { return m_pEditCardNo; }
    QLineEdit* AccessGroupNameEdit() const { return m_pEditAccessGroupName; }
    QStandardItemModel* ResultModel() const { return m_pSearchResultModel; }

public slots:
    void OnSearch();
    void OnReset();

private:
    void SetupUi();
    void InitSearchResultModel();
    // Expects groups already filtered by name, and adds rows without removing earlier ones.
    void AddSearchResult(CRefPtr<CPersonel> personel, std::vector<CRefPtr<CAcessGroup>> groups);

    QLabel* m_pLablePersonelNo = nullptr;
    QLabel* m_pLablePersonelName = nullptr;
    QLabel* m_pLableCardNo = nullptr;
    QLabel* m_pLableAccessGroupName = nullptr;
    QLineEdit* m_pEditPersonelNo = nullptr;
    QLineEdit* m_pEditPersonelName = nullptr;
    QLineEdit* m_pEditCardNo = nullptr;
    QLineEdit* m_pEditAccessGroupName = nullptr;
    QPushButton* m_pBtnSearch = nullptr;
    QPushButton* m_pBtnReset = nullptr;
    TesselGUIToolkit::CMultiPageTableView* m_pSearchResultWidget = nullptr;
    QStandardItemModel* m_pSearchResultModel = nullptr;
    // Filled once by the constructor; searches read it and do not change it.
    std::vector<CRefPtr<CPersonel>> m_vecPersonel;
};

} // namespace Doorward
