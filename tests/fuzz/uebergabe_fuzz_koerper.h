#pragma once
// One fuzz input: what a client writes to the tester program's local server, in pieces
// as the socket may deliver it (the first byte gives the piece size), gathered as the
// server gathers a message and read as the main window reads it. Past the bound the
// message is dropped and nothing of it kept; within it the message is the bytes sent,
// and only "F3" and "zeigen" mean something. Shared by the libFuzzer target and the
// bounded run of the tests.
#include "common/uebergabe.h"
#include "platform/einzelinstanz.h"

#include <QByteArray>

#include <algorithm>
#include <cstdlib>

inline void UebergabeFuzzEingabe(const char *daten, size_t groesse)
{
    if (groesse == 0)
        return;
    const qsizetype stueck = 1 + static_cast<unsigned char>(daten[0]) % 16;
    const QByteArray bytes(daten + 1, static_cast<qsizetype>(groesse - 1));
    NachrichtenPuffer p;
    // As the server reads: never more than the buffer has room for, the rest on the next read.
    for (qsizetype i = 0; i < bytes.size() && !p.verworfen();) {
        const qsizetype n = std::min(stueck, p.platz());
        p.anhaengen(bytes.mid(i, n));
        i += n;
    }
    const bool zuLang = bytes.size() > NachrichtenPuffer::kHoechstens;
    if (p.verworfen() != zuLang || (zuLang && !p.daten().isEmpty()) || (!zuLang && p.daten() != bytes))
        std::abort();
    const UebergabeNachricht n = UebergabeNachrichtDeuten(p.daten());
    const bool bekannt = p.daten() == "F3" || p.daten() == "zeigen";
    if ((n != UebergabeNachricht::Keine) != bekannt)
        std::abort();
}
