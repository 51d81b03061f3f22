#pragma once
// Posts the window messages to the Studio window from a thread of its own, one after
// the other in the order given. A post waits for the receiver (up to its connect and
// write time-outs); the caller, the UI thread that paces the scroll, never does.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class TMesajPostaci {
public:
    // Gonder: posts one message code; runs on the poster's thread.
    explicit TMesajPostaci(std::function<void(int kod)> gonder);
    // Posts what is still queued (the closing message among them), then ends its thread.
    ~TMesajPostaci();
    TMesajPostaci(const TMesajPostaci &) = delete;
    TMesajPostaci &operator=(const TMesajPostaci &) = delete;

    // Any thread; returns at once.
    void Gonder(int kod);

private:
    void calis();

    std::function<void(int)> FGonder;
    std::mutex FKilit;
    std::condition_variable FUyari;
    std::deque<int> FKuyruk;
    bool FBitir = false;
    std::thread FIplik;   // last: starts once the fields above exist
};
