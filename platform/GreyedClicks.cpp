#include "platform/GreyedClicks.h"

#include <QEvent>
#include <QMouseEvent>
#include <QObject>
#include <QWidget>

#include <chrono>
#include <cstdint>

namespace {
// The window system stamps its input with the monotonic clock in milliseconds, cut to 32
// bits; a stamp more than this far from it is of another clock.
constexpr std::int32_t kSameClockMs = 60000;

std::uint32_t MonotonicMs()
{
    using namespace std::chrono;
    return std::uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

class GreyedClickFilter : public QObject {
public:
    explicit GreyedClickFilter(QWidget* control) : QObject(control), m_enabledAt(MonotonicMs()) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::EnabledChange:
            if (static_cast<QWidget*>(watched)->isEnabled())
                m_enabledAt = MonotonicMs();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            m_bDropping = MadeWhileGreyed(static_cast<const QMouseEvent*>(event)->timestamp());
            return m_bDropping;
        case QEvent::MouseButtonRelease:
            if (m_bDropping) {
                m_bDropping = false;
                return true;
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool MadeWhileGreyed(quint64 stamp) const
    {
        const auto ms = std::uint32_t(stamp);
        const auto age = std::int32_t(MonotonicMs() - ms);
        const auto beforeEnabled = std::int32_t(m_enabledAt - ms);
        return stamp != 0 && age >= 0 && age < kSameClockMs && beforeEnabled > 0;
    }

    std::uint32_t m_enabledAt;
    bool m_bDropping = false; // the press was dropped: so is its release
};
} // namespace

void IgnoreClicksMadeWhileGreyed(QWidget* control)
{
    control->installEventFilter(new GreyedClickFilter(control));
}
