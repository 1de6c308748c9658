#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

class QWidget;

namespace Viewhub {

// The host's notices: a passing note at the bottom right of the screen, also kept as a host
// event. Reached as TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance().
// GUI thread only.
class CInformationMgr : public QObject {
    Q_OBJECT

public:
    CInformationMgr();
    ~CInformationMgr() override;

    void ShowInformationAtScreenRightBottom(const QString& text, QWidget* parent = nullptr, bool = false, bool = false,
                                            bool = false);
    // The same notice, marked as also added to the host's event log.
    void ShowInfoAtRightBottomANDAddEvent(const QString& text, QWidget* parent = nullptr);
    // A notice about an event of the module (a failed synchronisation), kept and shown the same way.
    void ShowEventInformation(const QString& text);
    // A refused call: the host's error text, the object's name and a caption.
    void ShowLastErrorInfo(const QString& errorText, const QString& name, const QString& caption,
                           QWidget* parent = nullptr);
    // A snapshot just taken, shown by its path.
    void ShowSnapshotAtScreenRightBottom(const QString& path, QWidget* parent = nullptr);

    enum NoticeKind { kNote, kLastError, kSnapshot };
    struct Notice {
        QString text;
        QPointer<QWidget> parent;
        bool bAddedAsEvent = false;
        NoticeKind kind = kNote;
        QString caption; // of a last-error notice
        QString name;    // of a last-error notice
    };
    // The notices shown since the last ClearNotices (the host's event record).
    const std::vector<Notice>& Notices() const;
    void ClearNotices();

private:
    void Show(const QString& text, QWidget* parent, bool asEvent, NoticeKind kind = kNote,
              const QString& caption = QString(), const QString& name = QString());

    std::vector<Notice> m_vecNotices;
};

} // namespace Viewhub
