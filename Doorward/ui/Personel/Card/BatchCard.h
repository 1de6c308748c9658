#pragma once

#include "logical/Database/CardTableSession.h"

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

#include <map>
#include <string>
#include <vector>

class QLabel;
class QSortFilterProxyModel;

namespace TesselGUIToolkit {
class CTreeView;
class CTreeViewModel;
} // namespace TesselGUIToolkit

namespace Doorward {

class CCardMode;

// "Batch Issue Card": gives each card number to the current person among those without a
// card, until that person holds the chosen quantity, then moves on. Stores nothing; the
// organisation page takes the issued records after acceptance.
class CBatchCard : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    static constexpr int kPersonelIdRole = 976;
    static constexpr int kPersonelCodeRole = 997;
    static constexpr int kCardNoRole = 257;

    explicit CBatchCard(QWidget* parent = nullptr);
    ~CBatchCard() override;

    void GetCardInfos(std::vector<CardInfo>& out) const { out = m_vecCardInfo; }
    bool IsCardNoExist(const std::string& cardNo) const;

    CCardMode* CardMode() const { return m_pWidgetCardMode; }
    TesselGUIToolkit::CTreeViewModel* PersonelModel() const { return m_pPersonelModel; }
    TesselGUIToolkit::CTreeViewModel* IssuedModel() const { return m_pIssuedModel; }
    // The PersonelID of the current person, empty for none.
    std::string CurrentPersonelID() const;

private slots:
    void OnClickedOk();
    void OnReceiveCardNo(std::string strCardNo);
    void OnStartIssueCard();
    void OnEndIssueCard();
    void OnCardQuanlityChanged(int nCurrentQuanlity);
    void OnRowRemoved();
    void OnShowError(QString strText);
    void OnTimeOut();

private:
    void LoadPersonels();
    QModelIndex CurrentSource() const;
    void MoveOn();
    void RemoveCurrent();
    void IssueTo(const QModelIndex& source, CardInfo card);

    std::vector<CardInfo> m_vecCardInfo;
    std::map<std::string, int> m_mapIssuedCount;
    TesselGUIToolkit::CTreeViewModel* m_pPersonelModel = nullptr;
    QSortFilterProxyModel* m_pProxyModel = nullptr;
    TesselGUIToolkit::CTreeViewModel* m_pIssuedModel = nullptr;
    bool m_bRowRemoved = false;
    CCardMode* m_pWidgetCardMode = nullptr;
    TesselGUIToolkit::CTreeView* m_pNIssuedTable = nullptr;
    TesselGUIToolkit::CTreeView* m_pIssuedTable = nullptr;
};

} // namespace Doorward
