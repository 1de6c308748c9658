// Two plugins that are not the module: one with another interface id, and one that carries
// the module's id but serves no host interface.
#include <QObject>
#include <QtPlugin>

#ifdef FAKE_OTHER_IID
class COtherPlugin : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.example.Other")
};
#else
class CDoorward : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "Doorward")
};
#endif

#include "FakePlugins.moc"
