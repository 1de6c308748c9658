#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"
#include "logical/AdvancedConfig/MultiAuthMgr.h"
#include "logical/RefPtr.h"

#include <string>
#include <vector>

class QGridLayout;
class QLabel;
class QStandardItem;

namespace TesselGUIToolkit {
class CDateTimeEdit;
class CLineEdit;
class CStandardItemModel;
class CTreeView;
} // namespace TesselGUIToolkit

namespace Doorward {

class CCard;
using MultiAuthCardGroupParam = MultiAuthCardGroupInfo;

// The widgets of the card group editor, built once by Setup on the dialog's content widget.
struct CAddCardsGroupWidgetForm {
    QLabel* m_pLabel_Name = nullptr;
    TesselGUIToolkit::CLineEdit* m_pLineEdit_Name = nullptr;
    QLabel* m_pLabel_Period = nullptr;
    TesselGUIToolkit::CDateTimeEdit* m_pTimeStartEdit = nullptr;
    QLabel* label_4 = nullptr;
    TesselGUIToolkit::CDateTimeEdit* m_pTimeEndEdit = nullptr;
    QLabel* m_pLabel_Member = nullptr;
    TesselGUIToolkit::CTreeView* m_pPersonelTable = nullptr;

    void Setup(QWidget* content);
};

// Adds or modifies one card group of one controller: its name, its valid period and which of
// the offered cards belong to it. The members' group bits are stored on confirm.
class CAddCardsGroupWidget : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    static constexpr int kCardIdRole = Qt::UserRole + 1;

    explicit CAddCardsGroupWidget(QWidget* parent);
    ~CAddCardsGroupWidget() override;

    void InitDialog(const std::string& deviceGUID, MultiAuthCardGroupParam group, std::vector<CRefPtr<CCard>> cards,
                    bool bAdd);
    void GetCardGroup(MultiAuthCardGroupParam& out) const;

    const CAddCardsGroupWidgetForm& Form() const { return m_ui; }
    TesselGUIToolkit::CStandardItemModel* MemberModel() const { return m_pMemberModel; }

private slots:
    void OnConfirmBtnClicked();

private:
    CAddCardsGroupWidgetForm m_ui;
    TesselGUIToolkit::CStandardItemModel* m_pMemberModel = nullptr;
    MultiAuthCardGroupParam m_stGroup;
    // Each card row with the card it was made for, in row order: the confirm looks a card up in
    // the store again only when it may have to be written.
    std::vector<std::pair<QStandardItem*, CRefPtr<CCard>>> m_vecCardItems;
};

} // namespace Doorward
