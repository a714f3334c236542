#pragma once

namespace button {

// The three drawings every style has; hover is a detail of Up.
enum class FrameLook { Up, Down, Disabled };

} // namespace button
