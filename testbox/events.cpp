#include "testbox/events.h"

namespace testbox {

EventsState events;

}  // namespace testbox
