// One running instance per program file. The first instance holds a lock
// file and listens on a local socket that only its user can reach; a later
// instance finds the lock taken and may hand it an open request.
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// The program identity (the program file's canonical absolute path, the
// path given made absolute from the working folder when no file is there)
// and the name made of it: "/" doubled first, then "\" written as "/|".
void setProgramIdentity(const QString& programPath);
QString programIdentity();
QString singleInstanceName(const QString& programPath);
// Where the lock (".lock") and the socket (".sock") of the identity live:
// a user-private runtime folder.
QString singleInstanceBasePath();

// The lock when this process owns the name, else null; computed once.
QLockFile* singleInstanceMutex();
// True when this process is the first instance; it then listens for messages.
bool acquireSingleInstance();
// Delivers text to the first instance, or does nothing when none listens.
void sendToRunningInstance(const QString& text);
// Stops listening and gives the name up (the application's destructor).
void releaseSingleInstance();

// The receiving end. Messages are UTF-16 text blocks as the sender wrote
// them; only well-formed open requests from the same user are passed on.
class UniqueWindow : public QObject
{
    Q_OBJECT
public:
    explicit UniqueWindow(const QString& title);
    ~UniqueWindow() override;

    bool isListening() const;
    QString serverName() const;

    // Takes the text of one data block: units up to the first zero, never
    // more than byteCount / 2. Emits the application's open-request signal.
    // Returns true and sets *result to 0 when result is given.
    bool copyDataEvent(const char16_t* data, qsizetype byteCount, long* result);

private:
    void onNewConnection();
    void onReadyRead(QLocalSocket* socket);

    QLocalServer* m_server;
};
