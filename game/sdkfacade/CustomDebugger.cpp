/*
 * Holds the widget lists of the debugger pages, the registry of pages and the clipboard hook. A
 * page fills its screen in SetupScreen when Show asks for it; the drawing code then reads the
 * widgets and passes taps back through SetToggle, FlipToggle or PressButton, which run the page's
 * handlers. The page registry has no lock and belongs to the main thread, while the clipboard
 * state has its own mutex.
 */
#include "game/sdkfacade/CustomDebugger.h"

#include <algorithm>
#include <mutex>

void DebuggerScreen::Label(const std::string& text) {
    Widget widget;
    widget.text = text;
    widgets.push_back(std::move(widget));
}

void DebuggerScreen::Label(const std::string& text, const std::string& value) {
    Widget widget;
    widget.text = text;
    widget.value = value;
    widgets.push_back(std::move(widget));
}

void DebuggerScreen::Toggle(const std::string& label, bool value, std::function<void(bool)> callback,
                            std::function<bool()> refreshFunc) {
    Widget widget;
    widget.kind = Widget::Kind::Toggle;
    widget.text = label;
    widget.on = value;
    widget.onToggle = std::move(callback);
    widget.refresh = std::move(refreshFunc);
    widgets.push_back(std::move(widget));
}

void DebuggerScreen::Button(const std::string& label, std::function<void()> callback) {
    Widget widget;
    widget.kind = Widget::Kind::Button;
    widget.text = label;
    widget.onPress = std::move(callback);
    widgets.push_back(std::move(widget));
}

// The first toggle with this caption wins when captions repeat. It returns right after the handler
// ran, since that handler may have changed the widget list being searched.
bool DebuggerScreen::FlipToggle(const std::string& label) {
    for (std::size_t i = 0; i < widgets.size(); ++i)
        if (widgets[i].kind == Widget::Kind::Toggle && widgets[i].text == label) {
            SetToggle(i, !widgets[i].on);
            return true;
        }
    return false;
}

bool DebuggerScreen::PressButton(const std::string& label) {
    for (auto& widget : widgets)
        if (widget.kind == Widget::Kind::Button && widget.text == label) {
            // Copy first: a handler may rebuild the screen and free the widget.
            const auto handler = widget.onPress;
            if (handler) handler();
            return true;
        }
    return false;
}

void DebuggerScreen::SetToggle(std::size_t index, bool on) {
    if (index >= widgets.size() || widgets[index].kind != Widget::Kind::Toggle || widgets[index].on == on) return;
    // The new value is stored before the handler runs, so a handler that reads the screen sees it.
    // The handler is copied because it may rebuild the list that holds it.
    widgets[index].on = on;
    const auto handler = widgets[index].onToggle;
    if (handler) handler(on);
}

// Updates the shown value without calling onToggle, so following outside state does not trigger
// the action again. A refresh function must not add or remove widgets, as the list is being
// iterated.
void DebuggerScreen::RefreshToggles() {
    for (auto& widget : widgets)
        if (widget.kind == Widget::Kind::Toggle && widget.refresh) widget.on = widget.refresh();
}

DebuggerScreen& CustomDebugger::Show() {
    if (!built || ReSetupScreenOnShown()) {
        screen.Clear();
        SetupScreen(screen);
        built = true;
    }
    return screen;
}

namespace {
std::vector<std::shared_ptr<CustomDebugger>>& pages() {
    static std::vector<std::shared_ptr<CustomDebugger>> list;
    return list;
}
std::mutex clipboardMutex;
std::function<void(const std::string&)> clipboardSink;
std::string lastCopied;
}  // namespace

void CustomDebugger::Register(std::shared_ptr<CustomDebugger> page) {
    if (page) pages().push_back(std::move(page));
}

std::vector<std::shared_ptr<CustomDebugger>> CustomDebugger::Pages() {
    // Sorts a copy of the list, so the registry keeps registration order, which the stable sort
    // uses for ties.
    auto sorted = pages();
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a->GetOrderIndex() < b->GetOrderIndex(); });
    return sorted;
}

void CustomDebugger::ClearPages() { pages().clear(); }

void CustomDebugger::CopyToClipboard(const std::string& text) {
    // The sink is copied under the lock and called after it is released, so it may call
    // LastCopiedText or SetClipboardSink without a deadlock.
    std::function<void(const std::string&)> sink;
    {
        std::lock_guard lock(clipboardMutex);
        lastCopied = text;
        sink = clipboardSink;
    }
    if (sink) sink(text);
}

void CustomDebugger::SetClipboardSink(std::function<void(const std::string&)> sink) {
    std::lock_guard lock(clipboardMutex);
    clipboardSink = std::move(sink);
}

std::string CustomDebugger::LastCopiedText() {
    std::lock_guard lock(clipboardMutex);
    return lastCopied;
}
