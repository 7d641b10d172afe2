#pragma once

// The handler objects the pay window hands to its web view, one class per step or event. They
// carry no data: each passes its call on to the process's PayWebView record.

#include "client/webview/PayWebViewWindow.h"
#include "os/window/WebViewBackend.h"

namespace zant {

class EnvHandler : public os::EnvironmentCompletedHandler {
public:
    void invoke(bool succeeded) override { PayWebView::getInstance()->onEnvironmentCreated(succeeded); }
};

class ControllerHandler : public os::ControllerCompletedHandler {
public:
    void invoke(bool succeeded) override { PayWebView::getInstance()->onControllerCreated(succeeded); }
};

class AccelKeyHandler : public os::AcceleratorKeyHandler {
public:
    void invoke(os::AcceleratorKeyArgs& args) override { PayWebView::getInstance()->onAcceleratorKey(args); }
};

class NavCompletedHandler : public os::NavigationCompletedHandler {
public:
    void invoke(os::WebViewBackend& sender) override { PayWebView::getInstance()->onNavigationCompleted(sender); }
};

class NewWindowHandler : public os::NewWindowRequestedHandler {
public:
    void invoke(os::WebViewBackend& sender, os::NewWindowRequestedArgs& args) override {
        PayWebView::getInstance()->onNewWindowRequested(sender, args);
    }
};

class NavStartingHandler : public os::NavigationStartingHandler {
public:
    void invoke(os::NavigationStartingArgs& args) override { PayWebView::getInstance()->onNavigationStarting(args); }
};

// Makes a Handler with its first reference, lets `give` hand it to the web view (which takes
// its own), and lets go of the first reference. Answers what `give` answers.
template <class Handler, class Give>
auto handOver(Give give) -> decltype(give(static_cast<Handler*>(nullptr))) {
    struct FirstReference {
        Handler* handler;
        ~FirstReference() { handler->release(); }
    } first{new Handler()};
    return give(first.handler);
}

} // namespace zant
