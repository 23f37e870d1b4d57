#pragma once

#include <QList>
#include <QString>

#include <memory>

namespace ravuservice {

class DemoCompany;
class LocalService;

// What a colleague does with a call it gets.
enum class ColleagueRole {
    Answers,     // rings, answers after a short while, plays its file, hangs up
    Busy,        // 486 at once
    NeverAnswers // rings until the caller gives up
};

struct Colleague {
    QString extension; // a directory user's extension, and its SIP name
    ColleagueRole role = ColleagueRole::Answers;
};

struct ColleagueSettings {
    QString dir;                         // the SIP library's data and configuration folder
    quint16 serverPort = 5060;           // the registrar and proxy on 127.0.0.1 (UDP)
    QString password;                    // every colleague's digest password
    QString userExtension;               // the demo user's SIP name
    QString mediaFile;                   // the WAV an answering colleague plays
    QString srtp = QStringLiteral("no"); // as the user is provisioned: no, prefer or yes
    QList<Colleague> colleagues;
    int answerDelayMs = 2500; // ringing before an answer
    int talkMs = 20000;       // an answered call is hung up after this
    int ringUserMs = 30000;   // a call to the user that nobody answers ends after this
};

// The demo company's colleagues as SIP endpoints of the service: one
// liblinphone core on a thread of its own, one registered account per
// colleague. Their calls show in the demo company's current calls and end
// in its history, with the events the hosted service raises.
class SipColleagues {
public:
    SipColleagues(ColleagueSettings settings, LocalService& service, DemoCompany& company);
    ~SipColleagues();
    SipColleagues(const SipColleagues&) = delete;
    SipColleagues& operator=(const SipColleagues&) = delete;

    // Starts the core and waits until every colleague is registered.
    bool start(QString* error);
    // Hangs up, unregisters and ends the thread.
    void stop();

    // A colleague calls the user's softphone through the registrar; with
    // autoAnswer the INVITE asks it to answer by itself. The service's id of
    // the new call, or empty with the reason.
    QString callUser(const QString& extension, bool autoAnswer, QString* error);

    const ColleagueSettings& settings() const;

private:
    struct Private;
    std::shared_ptr<Private> d;
};

} // namespace ravuservice
