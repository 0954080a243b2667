/*
 * Builds a Yes/No window and draws it in place of a screen's own. Buttons act while the window is
 * drawing, so "No" only sets a flag that DrawInsteadOf acts on afterwards, and replaced windows
 * pass through m_closed instead of being destroyed on the spot.
 */
#include "GameStates/UI/Confirmation.h"

#include <utility>

#include "GameStates/UI/ScreenInput.h"
#include "GameStates/UI/UI_C_ClassButton.h"
#include "GameStates/UI/UI_C_Text.h"

namespace
{
// The action behind "Yes".
struct ConfirmedAction
{
    std::function<void()> action;
    // The window stays open after "Yes" unless the action closes or replaces it.
    void operator()() const { action(); }
};

// "No": the window closes once it has been drawn.
struct CloseAction
{
    Confirmation* confirmation;
    void operator()() const { confirmation->RequestClose(); }
};

constexpr float kAnswerWidth = 200.0f;  // pixels
constexpr float kAnswerHeight = 50.0f;  // pixels
}  // namespace

void Confirmation::Open(const std::string& message, std::function<void()> onYes)
{
    const glm::vec2 size = screen::WindowSize();
    const unsigned width = screen::WindowWidth();
    const unsigned height = screen::WindowHeight();
    auto window = std::make_unique<UI_Window>(glm::vec2(-1.0f, -1.0f), size, 0.5f, "ConfirmWindow",
                                              UI_Window::kScreenFlags);
    const glm::vec2 textAt(static_cast<float>(width / 2) - 225.0f, static_cast<float>(height / 2) - 50.0f);
    window->AddComponent("ConfirmingText", new UI_C_Text(textAt, message, screen::kBodyFont, screen::kWhite));
    // In a window 1280 pixels wide the buttons start at x = 390 and 690, leaving 100 pixels
    // between them around the centre.
    window->AddComponent("YesButton", new UI_C_ClassButton<ConfirmedAction>(
                                          glm::vec2(size.x * 0.5f - 250.0f, size.y * 0.5f + 50.0f),
                                          ConfirmedAction{std::move(onYes)}, "Yes",
                                          glm::vec2(kAnswerWidth, kAnswerHeight), screen::kBodyFont,
                                          screen::kVisibleGrey));
    window->AddComponent("NoButton", new UI_C_ClassButton<CloseAction>(
                                         glm::vec2(size.x * 0.5f + 50.0f, size.y * 0.5f + 50.0f),
                                         CloseAction{this}, "No", glm::vec2(kAnswerWidth, kAnswerHeight),
                                         screen::kBodyFont, screen::kVisibleGrey));
    // The keyboard starts on "Yes": Enter confirms, as the screens' own confirm keys do.
    window->SetFocus("YesButton");
    // A window still open moves to m_closed, freeing the one held there, so an Open called from a
    // button keeps the drawing window alive.
    m_closed = std::move(m_window);
    m_window = std::move(window);
    m_closeRequested = false;
}

void Confirmation::Close()
{
    m_closeRequested = false;
    // Without this test, closing twice would overwrite m_closed with null and free a window that
    // may still be drawing.
    if (m_window)
        m_closed = std::move(m_window);
}

void Confirmation::DrawInsteadOf(UI_Window* mainWindow)
{
    if (!m_window)
    {
        if (mainWindow != nullptr)
            mainWindow->Draw();
        return;
    }
    m_window->Draw();
    // Read after Draw, since "No" sets the flag during it.
    if (m_closeRequested)
        Close();
}
