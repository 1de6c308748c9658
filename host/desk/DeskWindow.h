#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QLocalSocket;
class QTimer;

// The operator's desk in a window of its own process, so that it can be used while a dialog
// of the module holds the host's windows: each button sends its presentation to the host.
// The window stays linked to the host that serves the socket and sends over that link; while no
// host serves it (none started yet, or one stopped) it tries again every 500 ms. Each time it
// reaches one (a host started again, or the first one) the face camera agrees: a window
// whose camera was never set takes the host's state, one whose camera was set tells the host.
class CDeskWindow : public QWidget {
    Q_OBJECT

public:
    explicit CDeskWindow(const QString& socketName, QWidget* parent = nullptr);
    ~CDeskWindow() override;
    // Linked to a host now.
    bool IsLinked() const;

private:
    void Send(const QString& request);
    void Link();
    void OnLinked();
    void OnLinkAnswer();
    // Shows the text in the result label, whole: the window grows to the lines it wraps to.
    void ShowResult(const QString& text);

    QString m_strSocket;
    QLineEdit* m_pEditCardNo;
    QCheckBox* m_pCheckCamera;
    QLabel* m_pLabelResult;
    QLocalSocket* m_pLink;
    QTimer* m_pRelink;        // tries again while the window is not linked
    QStringList m_lstPending; // the requests sent on the link, waiting for their answers in turn
    bool m_bCameraKnown = false;
};
