#pragma once

#include "logical/Database/CardTableSession.h"
#include "logical/Database/FaceDBManager.h"
#include "logical/Personel/FingerData.h"

#include "TesselGUIToolkit/ItemDataRole.h"

#include <QItemSelection>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

class QPushButton;

namespace TesselGUIToolkit {
class CTreeView;
}

namespace Doorward {

class CCardDataModel;

// The "Card" tab of the person dialog: the person's cards held in memory until the dialog
// saves them. Adds (through the add-card dialog), edits, deletes, reports lost, binds fingers
// and the face to a card and shows a card's QR code. Writes nothing to the card store; only
// the person's finger-bound and face-bound flags follow at once.
class CCardTab : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMaxCards = 5;

    CCardTab(const std::string& personelID, QWidget* parent = nullptr);
    ~CCardTab() override;

    void LoadCards(const std::vector<std::string>& cardIDs);
    void GetCardInfos(std::vector<CardInfo>& out) const;
    void ClearCards();
    void SetFaceInfo(const FaceTableRecord& face);
    void SetFingerprints(const std::map<int, FingerData>& fingers);
    void UnbindFinger(int fingerNo);
    void UnbindFace();
    bool IsCardNoShown(const std::string& cardNo) const;
    bool HasSmartCard() const;

    CCardDataModel* Model() const { return m_pCardModel; }
    TesselGUIToolkit::CTreeView* View() const { return m_pCardView; }

signals:
    void SignalError(QString strErrText);

public slots:
    void OnAddCard();
    void OnEditCard();
    void OnDelCard();
    void OnBindFinger();
    void OnQRCode();
    void OnFaceBind();
    void OnReportLoss();
    void OnSelectionChanged(QItemSelection selected, QItemSelection deselected);
    bool GetAvailabelFingers(std::vector<int>& vecAvailabelFinger);
    void OnItemClicked(QModelIndex miIndex, TesselGUIToolkit::CItemDataRole enumTypeRole);

private:
    // The record of the view's current row, or null.
    CardInfo* SelectedCard(int* row = nullptr);
    void EditSmartCard(CardInfo& card, int row);
    bool HasFaceData() const;
    void SetReportLossButton(bool lost);
    void UpdatePersonBindFinger();
    void UpdatePersonBindFace();

    CCardDataModel* m_pCardModel = nullptr;
    std::string m_strPersonelID;
    std::vector<CardInfo> m_vecCardInfo;
    std::map<int, FingerData> m_mapFingerprints;
    FaceTableRecord m_struFaceInfo;

    QPushButton* m_pBtnAddCard = nullptr;
    QPushButton* m_pBtnEditCard = nullptr;
    QPushButton* m_pBtnDelCard = nullptr;
    QPushButton* m_pBtnBindFinger = nullptr;
    QPushButton* m_pBtnQRCode = nullptr;
    QPushButton* m_pBtnBindFace = nullptr;
    QPushButton* m_pBtnReportLoss = nullptr;
    TesselGUIToolkit::CTreeView* m_pCardView = nullptr;
};

} // namespace Doorward
