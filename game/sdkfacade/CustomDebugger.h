#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

/// The widgets of one debugger page, built by CustomDebugger::SetupScreen and drawn by the debug menu.
class DebuggerScreen {
public:
    /// One widget, in the order the page added it.
    struct Widget {
        enum class Kind { Label, Toggle, Button };
        Kind kind = Kind::Label;
        std::string text;                    ///< label text, toggle or button caption
        std::optional<std::string> value;    ///< a label's value column
        bool on = false;                     ///< a toggle's current value
        std::function<void(bool)> onToggle;  ///< a toggle's handler, given the new value
        std::function<bool()> refresh;       ///< a toggle's source of truth, read before each draw; may be empty
        std::function<void()> onPress;       ///< a button's handler
    };

    /// Adds a heading line.
    void Label(const std::string& text);
    /// Adds a line with a caption and a value.
    void Label(const std::string& text, const std::string& value);
    /// Adds a switch showing `value`; `callback` gets the new value when the tester flips it; `refreshFunc`,
    /// when set, is read before each draw so the switch follows state changed elsewhere.
    void Toggle(const std::string& label, bool value, std::function<void(bool)> callback,
                std::function<bool()> refreshFunc);
    /// Adds a button that runs `callback` when pressed.
    void Button(const std::string& label, std::function<void()> callback);

    /// The widgets in order.
    const std::vector<Widget>& Widgets() const { return widgets; }
    /// Flips the toggle captioned `label` as a tap would; false when there is none.
    bool FlipToggle(const std::string& label);
    /// Presses the button captioned `label` as a tap would; false when there is none.
    bool PressButton(const std::string& label);
    /// Sets a toggle (by index) to `on` and calls its handler when the value changed (the drawing code).
    void SetToggle(std::size_t index, bool on);
    /// Re-reads every toggle that has a refresh function.
    void RefreshToggles();
    /// Removes every widget (before the page is rebuilt).
    void Clear() { widgets.clear(); }

private:
    std::vector<Widget> widgets;
};

/// Base of a page in the SDK's in-app debugger. Pages are registered once and live until the app ends.
class CustomDebugger {
public:
    virtual ~CustomDebugger() = default;

    /// True when the page is rebuilt every time it is shown (else built once, on first show).
    virtual bool ReSetupScreenOnShown() { return false; }
    /// Title of the page's tab.
    virtual std::string GetTitle() = 0;
    /// Position among the pages; lower first, ties in registration order.
    virtual int GetOrderIndex() { return 0; }
    /// Adds the page's widgets to `screen`, which is empty when this is called.
    virtual void SetupScreen(DebuggerScreen& screen) = 0;

    /// The page's widgets for showing now: built on first show, and again on every show when
    /// ReSetupScreenOnShown() is true. Main thread.
    DebuggerScreen& Show();
    /// The widgets as last built (empty before the first Show).
    DebuggerScreen& Screen() { return screen; }

    /// Adds a page to the debugger. Main thread.
    static void Register(std::shared_ptr<CustomDebugger> page);
    /// Every registered page, ordered by GetOrderIndex().
    static std::vector<std::shared_ptr<CustomDebugger>> Pages();
    /// Removes every page (tests).
    static void ClearPages();

    /// Copies `text` to the device clipboard (the debugger's copy buttons).
    static void CopyToClipboard(const std::string& text);
    /// Routes CopyToClipboard to the platform's clipboard; without one the text is only kept.
    static void SetClipboardSink(std::function<void(const std::string&)> sink);
    /// The text most recently given to CopyToClipboard (the debug page shows it; tests read it).
    static std::string LastCopiedText();

private:
    DebuggerScreen screen;
    bool built = false;
};
