#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

#include <QString>

#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QStandardItemModel;

namespace TesselGUIToolkit {
class CTabWidget;
class CTextEdit;
class CTreeView;
} // namespace TesselGUIToolkit

namespace Doorward {

// The "Information Details" window of one notice: its receivers, subject and content and who
// it failed to reach, reached and who has not read it yet; checked persons of the failed and
// the unread lists get the notice again, recorded as a new notice. The shown notice never changes.
class CInfoDetailWnd : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    // The person's GUID on every list row.
    static constexpr int kPersonIdRole = Qt::UserRole + 1;
    // The new record's text fields hold at most these many bytes.
    static constexpr size_t kContentBytes = 1024;
    static constexpr size_t kReceiverBytes = 65536;

    explicit CInfoDetailWnd(QWidget* parent = nullptr);
    ~CInfoDetailWnd() override;

    void LoadNotice();
    // Sends the notice again to receivers and records it; outcome becomes 0 (all reached),
    // 1 (none) or 2 (some). False when nothing was sent and recorded.
    bool ResendNotice(std::vector<std::string> receivers, QString subject, QString content, int* outcome);

    QString m_strGUIID;

    QStandardItemModel* GetModel(int list) const;

public slots:
    void OnslotFailedResendClicked();
    void OnslotUnReadResendClicked();

private:
    void InitModels();
    void Resend(int kind);

    QLabel* m_plabelSendObject = nullptr;
    QLabel* m_plabelSubject = nullptr;
    TesselGUIToolkit::CTextEdit* m_pteContent = nullptr;
    TesselGUIToolkit::CTabWidget* m_pTabWidget = nullptr;
    TesselGUIToolkit::CTreeView* m_pFailedTreeview = nullptr;
    TesselGUIToolkit::CTreeView* m_pSuccTreeView = nullptr;
    TesselGUIToolkit::CTreeView* m_pUnreadTreeView = nullptr;
    QPushButton* m_pbtnReSendfailed = nullptr;
    QPushButton* m_pbtnSendUnread = nullptr;
    QStandardItemModel* m_pFailedModel = nullptr;
    QStandardItemModel* m_pSuccModel = nullptr;
    QStandardItemModel* m_pUnreadModel = nullptr;
};

} // namespace Doorward
