#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QRadioButton;

namespace TesselGUIToolkit {
class CIConButton;
class CLineEdit;
class CTextEdit;
} // namespace TesselGUIToolkit

namespace Doorward {

// What an identity-card event shows of the card.
struct IDCardDisplayInfo {
    QString strName;
    QString strBirth = QStringLiteral("00000000");
    QString strAddress;
    QString strIdNum;
    QString strIssuingAuthority;
    QString strValidity;
    QString strPicUrl;
    QString strDeviceGuid;
    int iSex = 1;
    int iNation = 1;
};

// The identity-card data of an event, over a picture of the card (front or back) and as
// read-only fields; the card photo comes from the event's device.
class CIDCardInfoWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr unsigned kPhotoBufferSize = 0x100000;

    explicit CIDCardInfoWidget(QWidget* parent = nullptr);
    ~CIDCardInfoWidget() override;

    void ClearIDCardInfo();
    void SetIDCardInfo(const IDCardDisplayInfo& info);
    bool IsFrontShown() const { return m_bFront; }
    // The nation's text, empty outside 1 to 56.
    QString NationText(int code) const;

public slots:
    void OnChangePixmap();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool Ready() const;
    QList<QLabel*> FrontLabels() const;

    QStringList m_lstNations;
    bool m_bFront = true;
    QLabel* m_pIDCardPixmap = nullptr;
    TesselGUIToolkit::CLineEdit* m_pNameEdit = nullptr;
    QRadioButton* m_pMale = nullptr;
    QRadioButton* m_pFemale = nullptr;
    TesselGUIToolkit::CLineEdit* m_pNationEdit = nullptr;
    TesselGUIToolkit::CLineEdit* m_pBornEdit = nullptr;
    TesselGUIToolkit::CTextEdit* m_pAddrEdit = nullptr;
    TesselGUIToolkit::CLineEdit* m_pIDEdit = nullptr;
    TesselGUIToolkit::CLineEdit* m_pIssuedEdit = nullptr;
    TesselGUIToolkit::CLineEdit* m_pValidEdit = nullptr;
    QLabel* m_pName = nullptr;
    QLabel* m_pSex = nullptr;
    QLabel* m_pNation = nullptr;
    QLabel* m_pYear = nullptr;
    QLabel* m_pMonth = nullptr;
    QLabel* m_pDay = nullptr;
    QLabel* m_pAddress = nullptr;
    QLabel* m_pIDNum = nullptr;
    QLabel* m_pPhoto = nullptr;
    QLabel* m_pIssued = nullptr;
    QLabel* m_pValid = nullptr;
    TesselGUIToolkit::CIConButton* m_pSwitchBtn = nullptr;
};

} // namespace Doorward
