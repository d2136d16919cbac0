/*
 * Translates one physical key through the layouts of the X server's current keymap, using
 * xkbcommon. The native scan code picks the key, the core keyboard device supplies the keymap, and
 * the first-level symbols of each layout are turned into UTF-32 characters. An empty result stands
 * for a failure on the way as well as for a key without characters.
 */
#include "platform/qt/keyboard_layouts.h"

#include <memory>

#include <QGuiApplication>
#include <QKeyEvent>

// Only an X server tells the layouts (through xkbcommon).
#if defined(KELVORA_X11)
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

std::vector<char32_t> KeyCharactersInEveryLayout(const QKeyEvent& event)
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    const xkb_keycode_t key = event.nativeScanCode();
    if (!x11 || key == 0)
        return {};
    xcb_connection_t* connection = x11->connection();
    // The keymap is read afresh: the user may have changed the layouts since.
    const std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(
        xkb_context_new(XKB_CONTEXT_NO_FLAGS), xkb_context_unref);
    const std::int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
    if (!context || device == -1)
        return {};
    const std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap(
        xkb_x11_keymap_new_from_device(context.get(), connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS),
        xkb_keymap_unref);
    if (!keymap)
        return {};
    std::vector<char32_t> characters;
    const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(keymap.get(), key);
    for (xkb_layout_index_t layout = 0; layout < layouts; ++layout) {
        const xkb_keysym_t* symbols = nullptr;
        // Level 0 is taken whatever modifiers the event carries. The symbols belong to the keymap
        // and are not freed here.
        const int count = xkb_keymap_key_get_syms_by_level(keymap.get(), key, layout, 0, &symbols);
        for (int i = 0; i < count; ++i) {
            // Symbols without a character, such as Shift or the arrow keys, convert to 0 and are
            // skipped. A character that two layouts share appears twice.
            if (const char32_t character = xkb_keysym_to_utf32(symbols[i]))
                characters.push_back(character);
        }
    }
    return characters;
}
#else
std::vector<char32_t> KeyCharactersInEveryLayout(const QKeyEvent&)
{
    return {};
}
#endif
