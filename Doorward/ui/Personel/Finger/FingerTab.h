#pragma once

#include "logical/NetWork/GetFingerFromDevice.h"
#include "logical/Personel/FingerData.h"

#include "Ridgescan/Ridgescan.h"

#include <QMap>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <map>
#include <string>

class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;

namespace Doorward {

class CFingerGatherWidget;

// Carries the reader library's callbacks, which arrive on its own thread, to the tab queued.
class CFingerDataReceiver : public QObject {
    Q_OBJECT

signals:
    void SignalSendDataToParent(std::string strData, int iFingerQuality);
    void SignalSendInforToParent(int iMarjorType, int iSubType);
};

// The fingerprint tab of the person dialog: collects up to ten fingerprints of one person on
// the desktop fingerprint reader and keeps them until the dialog saves the person.
class CFingerTab : public QWidget {
    Q_OBJECT

public:
    explicit CFingerTab(QWidget* parent = nullptr);
    ~CFingerTab() override;

    void SetPersonelID(const std::string& personelID) { m_strPersonelID = personelID; }
    void SetFingerprints(const std::map<int, FingerData>& fingers);
    void GetFingerprints(std::map<int, FingerData>& fingers) const;
    void ResetFingerprints();
    bool IsGathering() const { return m_bGathering; }
    void StopCollecting();
    void SetSelectShown(bool shown);
    void GrabFingerPicture();
    QPixmap GetFingerPicture() const { return m_pixFinger; }
    CFingerGatherWidget* FingerWidget() const { return m_pFingerWidget; }
    bool IsDuplicateCheckOn() const { return m_bDuplicateCheck; }

    static int RecvFingerprint(Ridgescan::MESSAGE_TYPE type, void* data, int length, void* user);
    // A reader message read no further than its length: for a reading (type 0) the template
    // and the quality in word; for a result or prompt (types 1, 2) the first word. False for a
    // message too short or of another type.
    static bool ReadFingerMessage(Ridgescan::MESSAGE_TYPE type, const void* data, int length, std::string& templ,
                                  int32_t& word);

    static QString GetCollectStatusText(int sub);
    static QString GetPressPromptText(int sub);

signals:
    void SignalCollectStatus(bool);
    void SignalShowInfo(QString text, bool bClearText = true);
    void SignalDeleteFinger(int nFingerIndx);

private slots:
    void OnStartGatherFingerprint();
    void OnStopGatherFingerprint();
    void OnSelFingerChanged(int iFingerIndex);
    void OnDelFingerPrint();
    void OnMakeSureDel();
    void OnDelAllFingerPrint();
    void OnCollectStatus(bool bSucceed);
    void OnShowInfo(QString text, bool bClearText);
    void OnFingerPrintSetting();
    void OnCollectFingerFromDevice();
    bool WaitForImportFinished();
    void OnReceiveData(std::string strData, int iFingerQuality);
    void OnReceiveData(int iMarjorType, int iSubType);
    void OnShowFingerQuality(int iQuality);
    void OnTimeOut();
    void OnRadioLocal();
    void OnRadioRemote();

private:
    bool InitReaderLibrary();
    bool StoreCollectedFinger(const std::string& text, int quality);
    void ShowTips(int step);
    void EnableEditing(bool enabled);

    std::map<int, FingerData> m_mapFingers;
    bool m_bGathering = false;
    CFingerDataReceiver* m_pReceiver = nullptr;
    bool m_bDuplicateCheck = false;
    bool m_bRemoteCollecting = false;
    RemoteFingerData m_struRemoteData;
    std::string m_strPersonelID;
    QTimer m_infoTimer;
    int m_nMode = 0;
    QMap<int, QMap<int, QString>> m_mapTips;
    QPixmap m_pixFinger;

    QLabel* m_pLabelType = nullptr;
    QRadioButton* m_pRadioLocal = nullptr;
    QRadioButton* m_pRadioRemote = nullptr;
    QPushButton* btn_setting = nullptr;
    QPushButton* btn_start_reg_ = nullptr;
    QPushButton* btn_from_device = nullptr;
    CFingerGatherWidget* m_pFingerWidget = nullptr;
    QPushButton* btn_del_finger_ = nullptr;
    QPushButton* btn_sure_del_finger = nullptr;
    QPushButton* btn_del_all_ = nullptr;
    QWidget* fingerQualityWidget = nullptr;
    QSlider* slider_Quality = nullptr;
    QLabel* label_tips_ = nullptr;
    QLabel* label_tips_info = nullptr;
};

} // namespace Doorward
