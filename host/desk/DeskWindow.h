#pragma once

#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;

// The operator's desk in a window of its own process, so that it can be used while a dialog
// of the module holds the host's windows: each button sends its presentation to the host.
class CDeskWindow : public QWidget {
    Q_OBJECT

public:
    explicit CDeskWindow(const QString& socketName, QWidget* parent = nullptr);

private:
    void Send(const QString& request);

    QString m_strSocket;
    QLineEdit* m_pEditCardNo;
    QLabel* m_pLabelResult;
};
