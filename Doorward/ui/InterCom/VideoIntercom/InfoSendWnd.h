#pragma once

#include "logical/Database/NoticeLogSession.h"

#include <QList>
#include <QMap>
#include <QPersistentModelIndex>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QHBoxLayout;
class QLabel;
class QTimer;

namespace TesselGUIToolkit {
class CComboBox;
class CLabel;
class CLineEdit;
class CPushButton;
class CTableWidget;
class CTextEdit;
class CToolPushButton;
class CTreeViewItem;
} // namespace TesselGUIToolkit

namespace Doorward {

// The notice composer: subject, information type, text, up to six JPEG pictures and one MP4
// video to the chosen households' indoor stations; the notices sent so far, newest first, can
// be loaded back into the form; the households a send did not reach can be chosen again.
class CInfoSendWnd : public QWidget {
    Q_OBJECT

public:
    static constexpr qint64 kMaxPictureBytes = 524288;
    static constexpr int kMaxPictures = 6;
    static constexpr int kResultShowMs = 3000;
    // The notice GUID of a row of the sent-notice list.
    static constexpr int kNoticeGuidRole = Qt::UserRole + 1;
    // Rows given widgets before the list has a size.
    static constexpr int kRowsWithoutView = 20;

    explicit CInfoSendWnd(QWidget* parent = nullptr);
    ~CInfoSendWnd() override;

    // The open-file dialog (caption, start folder, filter → chosen path or empty); tests put a
    // scripted one in. Null: the standard dialog.
    using FileChooser = std::function<QString(QWidget*, const QString&, const QString&, const QString&)>;
    static void SetFileChooser(FileChooser chooser);

    // What the form holds, for the page and for tests.
    const QMap<int, QString>& GetPictures() const { return m_mapPicture; }
    const QMap<int, QString>& GetVideos() const { return m_mapVideo; }
    const std::vector<std::string>& GetSendObjects() const { return m_vecSendObject; }
    const std::vector<std::string>& GetSucceededObjects() const { return m_vecSucceedObject; }
    const std::vector<std::string>& GetFailedObjects() const { return m_vecFailedObject; }
    qint64 GetMaxVideoSize() const { return m_nMaxVideoSize; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void OnSendNoticeClicked();
    void OnSlotBtnSendObject();
    void OnSlotBtnAddPic();
    void OnSlotBtnAddVideo();
    void OnSlotClosePicWidget(int iIndex);
    void OnSlotCloseVideoWidget(int iIndex);
    void OnSlotBtnClear();
    void OnSlotBtnSend();
    void OnEditTextChanged(const QString& strText);
    void OnSlotFailLabelMouseEnter();
    void OnSlotFailLabelMouseLeave();
    void OnSlotFailLabelMouseClicked();
    void OnTimeOut();
    void OnSignalNoticeClick(const QString& strGUID);
    void OnAddNotice(const NoticeInfo& struNoticeInfo);
    void ShowRowsInView();

private:
    void BuildForm();
    bool CheckInput();
    void InitInfoType();
    void InitNoticeList();
    // Runs on a pool thread while the busy dialog shows: works on the values read before.
    void SendNotice();
    void AddNoticeRow(const NoticeInfo& notice, int row);
    static TesselGUIToolkit::CTreeViewItem* MakeNoticeItem(const NoticeInfo& notice);
    void ShowSendObjects();
    void FindVideoAbility();
    void DropVideo();
    QString ChooseFile(const QString& caption, const QString& filter);

    // The form.
    QWidget* m_pLeftPanel = nullptr;
    TesselGUIToolkit::CPushButton* m_pPushButtonSendNotice = nullptr;
    TesselGUIToolkit::CTableWidget* m_pTreeView = nullptr;
    QWidget* m_pRightPanel = nullptr;
    TesselGUIToolkit::CLabel* m_pLabelSendObject = nullptr;
    TesselGUIToolkit::CLineEdit* m_peditSendObject = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnSendObject = nullptr;
    TesselGUIToolkit::CLineEdit* m_peditThemes = nullptr;
    TesselGUIToolkit::CComboBox* m_pcbInfoType = nullptr;
    TesselGUIToolkit::CPushButton* m_pbtnAddPic = nullptr;
    QHBoxLayout* m_pPicLayout = nullptr;
    QLabel* m_plabel6 = nullptr;
    TesselGUIToolkit::CPushButton* m_pbtnAddVideo = nullptr;
    QHBoxLayout* m_pVideoLayout = nullptr;
    QLabel* m_plabelSucsIcon = nullptr;
    TesselGUIToolkit::CLabel* m_plabelSuccess = nullptr;
    TesselGUIToolkit::CLabel* m_plabelSendFialText = nullptr;
    TesselGUIToolkit::CLabel* m_plabelReSendTip = nullptr;
    TesselGUIToolkit::CTextEdit* m_pteContent = nullptr;
    TesselGUIToolkit::CPushButton* m_pbtnClear = nullptr;
    TesselGUIToolkit::CPushButton* m_pbtnSend = nullptr;

    QMap<int, QString> m_mapPicture;
    QMap<int, QString> m_mapVideo;
    int m_nPicIndex = 0;
    int m_nVideoIndex = 0;
    std::vector<std::string> m_vecSendObject;
    std::vector<std::string> m_vecSucceedObject;
    std::vector<std::string> m_vecFailedObject;
    QTimer* m_pTimer = nullptr;
    qint64 m_nMaxVideoSize = -1;
    // The rows of the sent-notice list that have their widget now.
    QList<QPersistentModelIndex> m_shownRows;

    // A send's values, read on the GUI thread before the pool thread starts.
    QString m_strSendSubject;
    QString m_strSendContent;
    int m_nSendInfoType = 0;
    bool m_bNoticeStored = false;
};

} // namespace Doorward
