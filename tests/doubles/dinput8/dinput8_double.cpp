// Test double of dinput8.dll: DirectInput 8 (ANSI) playing a scenario file.
//
// The file named by GAMECFG_DINPUT8_SCENARIO (a Windows path) is read at
// every DirectInput8Create and again at every CreateDevice and EnumDevices,
// so a test can change the script between two captures, or plug a
// controller in or out (then it sends the launcher WM_DEVICECHANGE). One statement per line, '#'
// starts a comment:
//
//   controller "<product name>" {instance guid} {product guid}
//                                  in the name \n, \r and \t stand for a
//                                  line feed, a carriage return and a tab,
//                                  \\ and \" for themselves
//   installed "<product name>" {instance guid} {product guid}
//                                  a controller installed but not attached
//                                  (unplugged): EnumDevices lists it only
//                                  without DIEDFL_ATTACHEDONLY, as Windows
//                                  does, GetDeviceStatus gives
//                                  DI_NOTATTACHED and its device cannot be
//                                  acquired (DIERR_UNPLUGGED)
//   path <device path>             the last controller's device path, which
//                                  GetProperty(DIPROP_GUIDANDPATH) gives (a
//                                  pad on an XInput driver has "ig_" in
//                                  it, as Windows writes it); without one
//                                  a HID path without it,
//                                  \\?\hid#vid_<vvvv>&pid_<pppp>#<n>&0000#{...}
//   axis <offset> [<min> <max>]    an axis object of the last controller;
//                                  no range: GetProperty(DIPROP_RANGE) fails
//   slider <offset>                a slider object of the last controller
//   state [after <n> polls | after <t> ms] <field>=<value> ...
//                                  joystick readings from then on; fields
//                                  x y z rx ry rz s0 s1 pov b0..b127; the
//                                  steps apply in order, each keeping what
//                                  it does not name. "after <n> polls": from
//                                  the poll after the n-th. Readings start
//                                  with the axes at 32767, the hat centred
//                                  (-1) and no button down.
//   noise <field> <amplitude>      every joystick reading of that axis
//                                  field is off by up to +-amplitude
//                                  (pseudo-random, the same every run), as
//                                  a real sensor at rest
//   key [after <t> ms] <code> down|up
//                                  a buffered keyboard event
//   fail <call> [<hresult>] [from <n>] [to <m>]
//                                  the n-th to m-th call of that kind fail
//                                  (default: every call, with E_FAIL);
//                                  a poll, state or device_data call that
//                                  fails with DIERR_INPUTLOST (0x8007001E)
//                                  or DIERR_NOTACQUIRED (0x8007000C) also
//                                  leaves the device unacquired until the
//                                  next Acquire, as real hardware does
//
// Times count from the device's first Acquire, and each device plays the
// steps from its own start, as a capture's device always did.
//
// Joystick devices also give buffered data (SetProperty DIPROP_BUFFERSIZE,
// then GetDeviceData: one event per axis, hat or button that changes, by
// its offset in DIJOYSTATE2; DI_BUFFEROVERFLOW once when events were
// dropped) and signal their SetEventNotification event at every change.
// Such a device changes by itself, as real hardware does, polled or not:
// a noisy axis every 10 ms, and a "state after <t> ms" step at its time
// (one after an "after <n> polls" step waits for that one first). A
// device read by polls alone takes its steps at the poll or read.
//
// Live input, what a player does while the test waits: GAMECFG_DINPUT8_LIVE
// names a file (a Windows path) to which a test appends lines
//
//   <controller> <field>=<value> ...
//
// (the controller's index in the scenario, from 0; the fields of "state")
// and then sets the named event "gamecfg_dinput8_live". The lines are the
// pad's physical state: every open device of that controller takes them at
// once (events, notification), and devices made later start with them.
// A writer that cannot set a Windows event (scripts/run --pad, a shell)
// sets GAMECFG_DINPUT8_LIVE_POLL_MS: the file is then also looked at that
// often.
// The field attached=0 pulls the pad out (until attached=1): its open
// devices lose their input (DIERR_INPUTLOST, their event is signalled),
// Acquire gives DIERR_UNPLUGGED and EnumDevices lists it as "installed";
// whatever the scenario says of it, as a real plug does.
//
// Calls: create, enum_devices,
// keyboard_create, joystick_create, keyboard_format, joystick_format,
// keyboard_cooperative, joystick_cooperative, buffer_size, notification,
// keyboard_acquire, joystick_acquire, exclusive_acquire (an Acquire of a
// joystick set to DISCL_EXCLUSIVE, as when another program holds the pad
// exclusively; counted besides joystick_acquire), enum_objects, range,
// path, poll, state, device_data.
//
// GAMECFG_DINPUT8_LOG names a file that gets one line per notable call,
// each starting with the time in milliseconds on the performance counter.
#include <windows.h>
#include <dinput.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <algorithm>
#include <string>
#include <vector>

#include "../named_file.h"

namespace {

struct scenario_object
{
    DWORD offset;
    bool slider;
    bool has_range;
    LONG minimum, maximum;
};

struct scenario_controller
{
    std::string name;
    GUID instance_guid;
    GUID product_guid;
    bool attached;
    std::string path;
    std::vector<scenario_object> objects;
};

struct state_step
{
    enum { AT_START, AFTER_POLLS, AFTER_MS } trigger;
    long amount;
    std::vector<std::pair<std::string, long>> fields;
};

struct key_event
{
    double due_ms;
    DWORD code;
    bool down;
};

struct failure
{
    std::string call;
    HRESULT result;
    long from, to;
};

struct noise
{
    std::string field;
    long amplitude;
};

struct scenario
{
    std::vector<scenario_controller> controllers;
    std::vector<state_step> steps;
    std::vector<noise> noises;
    std::vector<key_event> keys;
    std::vector<failure> failures;
};

scenario current;
// Held by a device's own thread while it reads the scenario, and while the
// scenario is read anew (the thread would read it half replaced).
CRITICAL_SECTION scenario_lock;
struct scenario_lock_setup
{
    scenario_lock_setup() { InitializeCriticalSection(&scenario_lock); }
} scenario_lock_setup_instance;

// Live input: the fields each controller (by scenario index) has been
// given, and the open joystick devices that take it.
struct device;
std::vector<std::vector<std::pair<std::string, long>>> live_fields;
// By scenario index: -1 as the scenario says, 0 pulled out, 1 plugged in.
std::vector<int> live_attached;
std::vector<device *> open_joysticks;
CRITICAL_SECTION devices_lock;
struct devices_lock_setup
{
    devices_lock_setup() { InitializeCriticalSection(&devices_lock); }
} devices_lock_setup_instance;
#define NOISE_PERIOD_MS 10
#define JOYSTICK_BUFFER_LIMIT 1024
// Calls of each kind so far, for "fail ... from n to m".
std::vector<std::pair<std::string, long>> call_counts;

double now_ms(void)
{
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return (double) counter.QuadPart * 1000.0 / (double) frequency.QuadPart;
}

void log_line(const char *format, ...)
{
    char path[MAX_PATH];
    FILE *file = open_named_file("GAMECFG_DINPUT8_LOG", "ab", path);
    if (!file)
        return;
    fprintf(file, "%.3f ", now_ms());
    va_list arguments;
    va_start(arguments, format);
    vfprintf(file, format, arguments);
    va_end(arguments);
    fputc('\n', file);
    fclose(file);
}

bool parse_guid(const char *text, GUID *guid)
{
    unsigned int d1, d2, d3, b[8];
    if (sscanf(text, "{%8x-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x}", &d1, &d2, &d3,
               &b[0], &b[1], &b[2], &b[3], &b[4], &b[5], &b[6], &b[7]) != 11)
        return false;
    guid->Data1 = d1;
    guid->Data2 = (USHORT) d2;
    guid->Data3 = (USHORT) d3;
    for (int i = 0; i < 8; i++)
        guid->Data4[i] = (BYTE) b[i];
    return true;
}

std::vector<std::string> split_words(const char *line)
{
    std::vector<std::string> words;
    const char *p = line;
    for (;;)
    {
        while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')
            p++;
        if (!*p || *p == '#')
            break;
        std::string word;
        if (*p == '"')
        {
            p++;
            while (*p && *p != '"')
            {
                // As a device may report it: \n a line feed, \r, \t, \\.
                if (*p == '\\' && p[1])
                {
                    char escaped = p[1];
                    word += escaped == 'n' ? '\n' : escaped == 'r' ? '\r' : escaped == 't' ? '\t' : escaped;
                    p += 2;
                }
                else
                    word += *p++;
            }
            if (*p == '"')
                p++;
        }
        else
        {
            while (*p && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n')
                word += *p++;
        }
        words.push_back(word);
    }
    return words;
}

void read_scenario(scenario &current);

void load_scenario(void)
{
    scenario read;
    read_scenario(read);
    EnterCriticalSection(&scenario_lock);
    current = read;
    LeaveCriticalSection(&scenario_lock);
}

void read_scenario(scenario &current)
{
    char path[MAX_PATH];
    FILE *file = open_named_file("GAMECFG_DINPUT8_SCENARIO", "r", path);
    if (!file)
    {
        if (path[0])
            log_line("scenario missing: %s", path);
        return;
    }
    char line[1024];
    while (fgets(line, sizeof line, file))
    {
        std::vector<std::string> w = split_words(line);
        if (w.empty())
            continue;
        if ((w[0] == "controller" || w[0] == "installed") && w.size() >= 4)
        {
            scenario_controller controller;
            controller.name = w[1];
            controller.attached = w[0] == "controller";
            parse_guid(w[2].c_str(), &controller.instance_guid);
            parse_guid(w[3].c_str(), &controller.product_guid);
            current.controllers.push_back(controller);
        }
        else if (w[0] == "path" && w.size() >= 2 && !current.controllers.empty())
            current.controllers.back().path = w[1];
        else if ((w[0] == "axis" || w[0] == "slider") && w.size() >= 2 && !current.controllers.empty())
        {
            scenario_object object = {};
            object.offset = strtoul(w[1].c_str(), NULL, 0);
            object.slider = w[0] == "slider";
            if (w.size() >= 4)
            {
                object.has_range = true;
                object.minimum = strtol(w[2].c_str(), NULL, 0);
                object.maximum = strtol(w[3].c_str(), NULL, 0);
            }
            current.controllers.back().objects.push_back(object);
        }
        else if (w[0] == "state")
        {
            state_step step;
            step.trigger = state_step::AT_START;
            step.amount = 0;
            size_t i = 1;
            if (w.size() >= 4 && w[1] == "after")
            {
                step.amount = strtol(w[2].c_str(), NULL, 0);
                step.trigger = w[3] == "ms" ? state_step::AFTER_MS : state_step::AFTER_POLLS;
                i = 4;
            }
            for (; i < w.size(); i++)
            {
                size_t equals = w[i].find('=');
                if (equals != std::string::npos)
                    step.fields.push_back({ w[i].substr(0, equals),
                                            strtol(w[i].c_str() + equals + 1, NULL, 0) });
            }
            current.steps.push_back(step);
        }
        else if (w[0] == "noise" && w.size() >= 3)
            current.noises.push_back({ w[1], strtol(w[2].c_str(), NULL, 0) });
        else if (w[0] == "key")
        {
            key_event event = { 0.0, 0, true };
            size_t i = 1;
            if (w.size() >= 4 && w[1] == "after")
            {
                event.due_ms = strtod(w[2].c_str(), NULL);
                i = 4;
            }
            if (i + 1 < w.size())
            {
                event.code = strtoul(w[i].c_str(), NULL, 0);
                event.down = w[i + 1] == "down";
                current.keys.push_back(event);
            }
        }
        else if (w[0] == "fail" && w.size() >= 2)
        {
            failure f = { w[1], E_FAIL, 1, 0x7FFFFFFF };
            for (size_t i = 2; i < w.size(); i++)
            {
                if (w[i] == "from" && i + 1 < w.size())
                    f.from = strtol(w[++i].c_str(), NULL, 0);
                else if (w[i] == "to" && i + 1 < w.size())
                    f.to = strtol(w[++i].c_str(), NULL, 0);
                else
                    f.result = (HRESULT) strtoul(w[i].c_str(), NULL, 0);
            }
            current.failures.push_back(f);
        }
    }
    fclose(file);
}

// Counts the call and gives the scripted failure for it, or S_OK.
HRESULT scripted_result(const char *call)
{
    long count = 0;
    for (auto &entry : call_counts)
        if (entry.first == call)
            count = ++entry.second;
    if (count == 0)
    {
        call_counts.push_back({ call, 1 });
        count = 1;
    }
    for (const failure &f : current.failures)
        if (f.call == call && count >= f.from && count <= f.to)
        {
            log_line("%s call %ld fails with 0x%08lx", call, count, (unsigned long) f.result);
            return f.result;
        }
    return S_OK;
}

const char *guid_text(const GUID &guid)
{
    static char text[64];
    snprintf(text, sizeof text, "{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
             (unsigned long) guid.Data1, guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1],
             guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return text;
}

// The axis field of that name, or NULL.
LONG *axis_field(DIJOYSTATE2 *state, const std::string &name)
{
    LONG *axes[] = { &state->lX, &state->lY, &state->lZ, &state->lRx, &state->lRy, &state->lRz,
                     &state->rglSlider[0], &state->rglSlider[1] };
    const char *axis_names[] = { "x", "y", "z", "rx", "ry", "rz", "s0", "s1" };
    for (int i = 0; i < 8; i++)
        if (name == axis_names[i])
            return axes[i];
    return NULL;
}

// What live input says of the controller (scenario index): -1 nothing.
int live_attached_of(int index)
{
    EnterCriticalSection(&devices_lock);
    int live = index >= 0 && index < (int) live_attached.size() ? live_attached[index] : -1;
    LeaveCriticalSection(&devices_lock);
    return live;
}

// Whether the controller of the current scenario is attached.
bool controller_attached(int index)
{
    int live = live_attached_of(index);
    if (live >= 0)
        return live != 0;
    return index >= 0 && index < (int) current.controllers.size() && current.controllers[index].attached;
}

bool loses_acquisition(HRESULT result)
{
    return result == DIERR_INPUTLOST || result == DIERR_NOTACQUIRED;
}

void set_field(DIJOYSTATE2 *state, const std::string &name, long value)
{
    if (LONG *axis = axis_field(state, name))
        *axis = value;
    else if (name == "pov")
        state->rgdwPOV[0] = (DWORD) value;
    else if (name.size() > 1 && name[0] == 'b')
    {
        int button = atoi(name.c_str() + 1);
        if (button >= 0 && button < 128)
            state->rgbButtons[button] = (BYTE) value;
    }
}

struct device final : public IDirectInputDevice8A
{
    LONG references;
    bool keyboard;
    int controller;      // scenario index of a joystick
    scenario_controller info;
    bool acquired;
    bool ever_acquired;
    bool exclusive;
    double acquire_time;
    long polls, states, reads, acquires;
    size_t steps_applied;
    unsigned int noise_seed;
    DIJOYSTATE2 state;
    std::vector<key_event> events;   // keyboard events in time order; fixed
    size_t next_event;               // the first one not read yet
    HANDLE notification;
    HANDLE stop;
    HANDLE signaller;
    CRITICAL_SECTION lock;
    // Joystick buffered data: what the events last reported, the events
    // not read yet, and whether some were dropped.
    DWORD buffer_capacity;
    DIJOYSTATE2 reported;
    std::vector<DIDEVICEOBJECTDATA> buffer;
    bool overflow;
    DWORD sequence;

    // One event per changed value of the reading (axes with their noise);
    // the notification when anything changed. Called with lock held.
    void report_changes(void)
    {
        if (keyboard || !acquired)
            return;
        DIJOYSTATE2 now = state;
        add_noise(&now);
        bool changed = false;
        auto event = [&](DWORD offset, DWORD value) {
            changed = true;
            if (!buffer_capacity)
                return;
            if (buffer.size() >= buffer_capacity)
            {
                overflow = true;
                return;
            }
            DIDEVICEOBJECTDATA data;
            memset(&data, 0, sizeof data);
            data.dwOfs = offset;
            data.dwData = value;
            data.dwTimeStamp = GetTickCount();
            data.dwSequence = ++sequence;
            buffer.push_back(data);
        };
        const LONG *axes_now = &now.lX, *axes_before = &reported.lX;
        for (int i = 0; i < 8; i++)
            if (axes_now[i] != axes_before[i])
                event((DWORD) (i * sizeof (LONG)), (DWORD) axes_now[i]);
        for (int i = 0; i < 4; i++)
            if (now.rgdwPOV[i] != reported.rgdwPOV[i])
                event(DIJOFS_POV(i), now.rgdwPOV[i]);
        for (int i = 0; i < 128; i++)
            if (now.rgbButtons[i] != reported.rgbButtons[i])
                event(DIJOFS_BUTTON(i), now.rgbButtons[i]);
        reported = now;
        if (changed && notification)
            SetEvent(notification);
    }

    // Milliseconds until the device changes by itself next: its noise, or
    // its next timed step; INFINITE when nothing is coming. Called with
    // lock and scenario_lock held.
    DWORD next_change_wait(void)
    {
        if (!current.noises.empty())
            return NOISE_PERIOD_MS;
        if (steps_applied >= current.steps.size())
            return INFINITE;
        const state_step &step = current.steps[steps_applied];
        if (step.trigger != state_step::AFTER_MS)
            // Waits for polls; a timed step behind it is looked at again.
            return NOISE_PERIOD_MS;
        double wait = (double) step.amount - elapsed();
        return wait > 0 ? (DWORD) wait + 1 : 0;
    }

    static DWORD WINAPI play_changes(void *context)
    {
        device *self = (device *) context;
        for (;;)
        {
            EnterCriticalSection(&self->lock);
            EnterCriticalSection(&scenario_lock);
            DWORD wait = self->next_change_wait();
            LeaveCriticalSection(&scenario_lock);
            LeaveCriticalSection(&self->lock);
            if (WaitForSingleObject(self->stop, wait) != WAIT_TIMEOUT)
                return 0;
            EnterCriticalSection(&self->lock);
            EnterCriticalSection(&scenario_lock);
            self->advance();
            self->report_changes();
            LeaveCriticalSection(&scenario_lock);
            LeaveCriticalSection(&self->lock);
        }
    }

    const char *kind() const { return keyboard ? "keyboard" : "joystick"; }

    // A scripted failure that loses the device: it stays unacquired until
    // Acquire is called again.
    HRESULT fail(HRESULT result)
    {
        if (loses_acquisition(result) && acquired)
        {
            acquired = false;
            log_line("%s unacquired", kind());
        }
        return result;
    }

    void add_noise(DIJOYSTATE2 *reading)
    {
        for (const noise &n : current.noises)
            if (LONG *axis = axis_field(reading, n.field))
            {
                noise_seed = noise_seed * 1103515245u + 12345u;
                *axis += (LONG) ((noise_seed >> 16) % (unsigned int) (2 * n.amplitude + 1)) - n.amplitude;
            }
    }

    double elapsed(void) const { return ever_acquired ? now_ms() - acquire_time : -1.0; }

    void advance(void)
    {
        while (steps_applied < current.steps.size())
        {
            const state_step &step = current.steps[steps_applied];
            bool due = step.trigger == state_step::AT_START
                       || (step.trigger == state_step::AFTER_POLLS && polls > step.amount)
                       || (step.trigger == state_step::AFTER_MS && ever_acquired && elapsed() >= step.amount);
            if (!due)
                break;
            for (const auto &field : step.fields)
                set_field(&state, field.first, field.second);
            steps_applied++;
            if (step.trigger != state_step::AT_START)
                log_line("State step %lu reached at poll %ld", (unsigned long) steps_applied, polls);
            report_changes();
        }
    }

    // Live input for this device's controller (devices_lock held).
    void take_live(const std::vector<std::pair<std::string, long>> &fields)
    {
        EnterCriticalSection(&lock);
        for (const auto &field : fields)
            set_field(&state, field.first, field.second);
        report_changes();
        LeaveCriticalSection(&lock);
    }

    static DWORD WINAPI signal_keys(void *context)
    {
        device *self = (device *) context;
        for (const key_event &event : self->events)
        {
            double wait = event.due_ms - self->elapsed();
            if (wait > 0 && WaitForSingleObject(self->stop, (DWORD) wait + 1) == WAIT_OBJECT_0)
                return 0;
            EnterCriticalSection(&self->lock);
            if (self->notification)
                SetEvent(self->notification);
            LeaveCriticalSection(&self->lock);
        }
        return 0;
    }

    STDMETHOD_(HRESULT, QueryInterface)(REFIID riid, void **object)
    {
        if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IDirectInputDevice8A))
        {
            AddRef();
            *object = this;
            return S_OK;
        }
        *object = NULL;
        return E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() { return (ULONG) InterlockedIncrement(&references); }
    STDMETHOD_(ULONG, Release)()
    {
        LONG left = InterlockedDecrement(&references);
        if (left == 0)
        {
            log_line("Release %s polls=%ld states=%ld reads=%ld acquires=%ld", kind(), polls, states,
                     reads, acquires);
            EnterCriticalSection(&devices_lock);
            open_joysticks.erase(std::remove(open_joysticks.begin(), open_joysticks.end(), this),
                                 open_joysticks.end());
            LeaveCriticalSection(&devices_lock);
            if (signaller)
            {
                SetEvent(stop);
                WaitForSingleObject(signaller, INFINITE);
                CloseHandle(signaller);
            }
            CloseHandle(stop);
            DeleteCriticalSection(&lock);
            delete this;
        }
        return (ULONG) left;
    }
    STDMETHOD(GetCapabilities)(LPDIDEVCAPS) { return DIERR_UNSUPPORTED; }
    STDMETHOD(EnumObjects)(LPDIENUMDEVICEOBJECTSCALLBACKA callback, LPVOID reference, DWORD flags)
    {
        log_line("EnumObjects %s flags=%lu", kind(), (unsigned long) flags);
        HRESULT result = scripted_result("enum_objects");
        if (FAILED(result))
            return result;
        if (!(flags & DIDFT_AXIS) && flags != DIDFT_ALL)
            return DI_OK;
        DWORD instance = 0;
        for (const scenario_object &object : info.objects)
        {
            DIDEVICEOBJECTINSTANCEA item;
            memset(&item, 0, sizeof item);
            item.dwSize = sizeof item;
            static const GUID *axis_types[] = { &GUID_XAxis, &GUID_YAxis, &GUID_ZAxis,
                                                &GUID_RxAxis, &GUID_RyAxis, &GUID_RzAxis };
            item.guidType = object.slider || object.offset / 4 >= 6 ? GUID_Slider : *axis_types[object.offset / 4];
            item.dwOfs = object.offset;
            item.dwType = DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(instance++);
            snprintf(item.tszName, sizeof item.tszName, "%s %lu", object.slider ? "Slider" : "Axis",
                     (unsigned long) object.offset);
            if (callback(&item, reference) == DIENUM_STOP)
                break;
        }
        return DI_OK;
    }
    STDMETHOD(GetProperty)(REFGUID property, LPDIPROPHEADER header)
    {
        if (&property == &DIPROP_GUIDANDPATH)
            return get_path(header);
        if (&property != &DIPROP_RANGE)
            return DIERR_UNSUPPORTED;
        HRESULT result = scripted_result("range");
        if (FAILED(result))
            return result;
        if (header->dwHow != DIPH_BYOFFSET || header->dwSize != sizeof (DIPROPRANGE))
            return DIERR_INVALIDPARAM;
        for (const scenario_object &object : info.objects)
            if (object.offset == header->dwObj)
            {
                if (!object.has_range)
                    return DIERR_UNSUPPORTED;
                DIPROPRANGE *range = (DIPROPRANGE *) header;
                range->lMin = object.minimum;
                range->lMax = object.maximum;
                return DI_OK;
            }
        return DIERR_OBJECTNOTFOUND;
    }
    HRESULT get_path(LPDIPROPHEADER header)
    {
        log_line("GetProperty %s path", kind());
        HRESULT result = scripted_result("path");
        if (FAILED(result))
            return result;
        if (header->dwHow != DIPH_DEVICE || header->dwObj != 0 || header->dwSize != sizeof (DIPROPGUIDANDPATH)
            || header->dwHeaderSize != sizeof (DIPROPHEADER))
            return DIERR_INVALIDPARAM;
        if (keyboard)
            return DIERR_UNSUPPORTED;
        DIPROPGUIDANDPATH *path = (DIPROPGUIDANDPATH *) header;
        // The class of HID devices.
        static const GUID hid_class = { 0x745a17a0, 0x74d3, 0x11d0, { 0xb6, 0xfe, 0x00, 0xa0, 0xc9, 0x0f, 0x57, 0xda } };
        path->guidClass = hid_class;
        std::string text = info.path;
        if (text.empty())
        {
            char made[128];
            snprintf(made, sizeof made, "\\\\?\\hid#vid_%04lx&pid_%04lx#%lu&0000#"
                     "{4d1e55b2-f16f-11cf-88cb-001111000030}",
                     (unsigned long) (info.product_guid.Data1 & 0xFFFF), (unsigned long) (info.product_guid.Data1 >> 16),
                     (unsigned long) info.instance_guid.Data1);
            text = made;
        }
        MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, path->wszPath, MAX_PATH);
        path->wszPath[MAX_PATH - 1] = L'\0';
        return DI_OK;
    }
    STDMETHOD(SetProperty)(REFGUID property, LPCDIPROPHEADER header)
    {
        if (&property == &DIPROP_BUFFERSIZE)
        {
            const DIPROPDWORD *value = (const DIPROPDWORD *) header;
            log_line("SetProperty %s buffer_size=%lu how=%lu", kind(), (unsigned long) value->dwData,
                     (unsigned long) header->dwHow);
            HRESULT result = scripted_result("buffer_size");
            if (SUCCEEDED(result) && !keyboard)
            {
                EnterCriticalSection(&lock);
                buffer_capacity = std::min<DWORD>(value->dwData, JOYSTICK_BUFFER_LIMIT);
                LeaveCriticalSection(&lock);
            }
            return result;
        }
        return DIERR_UNSUPPORTED;
    }
    STDMETHOD(Acquire)()
    {
        acquires++;
        HRESULT result = scripted_result(keyboard ? "keyboard_acquire" : "joystick_acquire");
        if (acquires == 1)
            log_line("Acquire %s", kind());
        if (FAILED(result))
            return result;
        if (!keyboard && !attached_now())
            return DIERR_UNPLUGGED;
        if (!keyboard && exclusive)
        {
            HRESULT held = scripted_result("exclusive_acquire");
            if (FAILED(held))
                return held;
        }
        EnterCriticalSection(&lock);
        bool was_acquired = acquired;
        acquired = true;
        if (!was_acquired && !keyboard)
        {
            // The buffer starts empty, from the state as it is.
            reported = state;
            add_noise(&reported);
            buffer.clear();
            overflow = false;
        }
        LeaveCriticalSection(&lock);
        if (was_acquired)
            return S_FALSE;
        if (!ever_acquired)
        {
            ever_acquired = true;
            acquire_time = now_ms();
            if (keyboard && !events.empty())
                signaller = CreateThread(NULL, 0, signal_keys, this, 0, NULL);
            else if (!keyboard && (notification || buffer_capacity))
                signaller = CreateThread(NULL, 0, play_changes, this, 0, NULL);
        }
        return DI_OK;
    }
    STDMETHOD(Unacquire)()
    {
        log_line("Unacquire %s", kind());
        EnterCriticalSection(&lock);
        bool was_acquired = acquired;
        acquired = false;
        LeaveCriticalSection(&lock);
        return was_acquired ? DI_OK : DI_NOEFFECT;
    }
    // As it was made, unless live input pulled it out or plugged it in.
    bool attached_now(void) const
    {
        int live = live_attached_of(controller);
        return live >= 0 ? live != 0 : info.attached;
    }
    // A joystick pulled out loses its input, and is not acquired again.
    HRESULT pulled_out(void)
    {
        if (keyboard || live_attached_of(controller) != 0)
            return S_OK;
        return fail(acquired ? DIERR_INPUTLOST : DIERR_NOTACQUIRED);
    }
    STDMETHOD(GetDeviceState)(DWORD size, LPVOID data)
    {
        states++;
        HRESULT result = scripted_result("state");
        if (FAILED(result))
            return fail(result);
        if (FAILED(result = pulled_out()))
            return result;
        if (!acquired)
            return DIERR_NOTACQUIRED;
        if (keyboard)
        {
            if (size != 256)
                return DIERR_INVALIDPARAM;
            memset(data, 0, size);
            return DI_OK;
        }
        if (size != sizeof (DIJOYSTATE2))
            return DIERR_INVALIDPARAM;
        EnterCriticalSection(&lock);
        advance();
        memcpy(data, &state, sizeof state);
        add_noise((DIJOYSTATE2 *) data);
        LeaveCriticalSection(&lock);
        return DI_OK;
    }
    STDMETHOD(GetDeviceData)(DWORD object_size, LPDIDEVICEOBJECTDATA data, LPDWORD count, DWORD flags)
    {
        reads++;
        HRESULT result = scripted_result("device_data");
        if (FAILED(result))
            return fail(result);
        if (FAILED(result = pulled_out()))
            return result;
        if (!acquired)
            return DIERR_NOTACQUIRED;
        if (object_size != sizeof (DIDEVICEOBJECTDATA))
            return DIERR_INVALIDPARAM;
        if (!keyboard)
            return joystick_data(data, count, flags);
        double time = elapsed();
        DWORD given = 0;
        size_t next = next_event;
        while (next < events.size() && given < *count && events[next].due_ms <= time)
        {
            if (data)
            {
                memset(&data[given], 0, sizeof data[given]);
                data[given].dwOfs = events[next].code;
                data[given].dwData = events[next].down ? 0x80 : 0;
                data[given].dwTimeStamp = GetTickCount();
                data[given].dwSequence = (DWORD) next;
            }
            given++;
            next++;
        }
        if (!(flags & DIGDD_PEEK) && given)
        {
            log_line("GetDeviceData %s gives %lu event(s), first 0x%02lx", kind(), (unsigned long) given,
                     (unsigned long) events[next_event].code);
            next_event = next;
        }
        *count = given;
        return DI_OK;
    }
    HRESULT joystick_data(LPDIDEVICEOBJECTDATA data, LPDWORD count, DWORD flags)
    {
        EnterCriticalSection(&lock);
        if (!buffer_capacity)
        {
            LeaveCriticalSection(&lock);
            return DIERR_NOTBUFFERED;
        }
        DWORD given = std::min<DWORD>(*count, (DWORD) buffer.size());
        if (data)
            memcpy(data, buffer.data(), given * sizeof (DIDEVICEOBJECTDATA));
        HRESULT result = overflow ? DI_BUFFEROVERFLOW : DI_OK;
        if (!(flags & DIGDD_PEEK))
        {
            buffer.erase(buffer.begin(), buffer.begin() + given);
            overflow = false;
            if (given)
                log_line("GetDeviceData joystick gives %lu event(s), first offset %lu", (unsigned long) given,
                         (unsigned long) (data ? data[0].dwOfs : 0));
        }
        LeaveCriticalSection(&lock);
        *count = given;
        return result;
    }

    STDMETHOD(SetDataFormat)(LPCDIDATAFORMAT format)
    {
        log_line("SetDataFormat %s size=%lu objects=%lu", kind(), (unsigned long) format->dwDataSize,
                 (unsigned long) format->dwNumObjs);
        return scripted_result(keyboard ? "keyboard_format" : "joystick_format");
    }
    STDMETHOD(SetEventNotification)(HANDLE event)
    {
        log_line("SetEventNotification %s %s", kind(), event ? "set" : "clear");
        HRESULT result = scripted_result("notification");
        if (FAILED(result))
            return result;
        EnterCriticalSection(&lock);
        notification = event;
        LeaveCriticalSection(&lock);
        return DI_OK;
    }
    STDMETHOD(SetCooperativeLevel)(HWND window, DWORD flags)
    {
        log_line("SetCooperativeLevel %s flags=%lu window=%s", kind(), (unsigned long) flags,
                 window ? "set" : "none");
        exclusive = (flags & DISCL_EXCLUSIVE) != 0;
        return scripted_result(keyboard ? "keyboard_cooperative" : "joystick_cooperative");
    }
    STDMETHOD(GetObjectInfo)(LPDIDEVICEOBJECTINSTANCEA, DWORD, DWORD) { return DIERR_UNSUPPORTED; }
    STDMETHOD(GetDeviceInfo)(LPDIDEVICEINSTANCEA) { return DIERR_UNSUPPORTED; }
    STDMETHOD(RunControlPanel)(HWND, DWORD) { return DIERR_UNSUPPORTED; }
    STDMETHOD(Initialize)(HINSTANCE, DWORD, REFGUID) { return DI_OK; }
    STDMETHOD(CreateEffect)(REFGUID, LPCDIEFFECT, LPDIRECTINPUTEFFECT *, LPUNKNOWN) { return DIERR_UNSUPPORTED; }
    STDMETHOD(EnumEffects)(LPDIENUMEFFECTSCALLBACKA, LPVOID, DWORD) { return DIERR_UNSUPPORTED; }
    STDMETHOD(GetEffectInfo)(LPDIEFFECTINFOA, REFGUID) { return DIERR_UNSUPPORTED; }
    STDMETHOD(GetForceFeedbackState)(LPDWORD) { return DIERR_UNSUPPORTED; }
    STDMETHOD(SendForceFeedbackCommand)(DWORD) { return DIERR_UNSUPPORTED; }
    STDMETHOD(EnumCreatedEffectObjects)(LPDIENUMCREATEDEFFECTOBJECTSCALLBACK, LPVOID, DWORD) { return DIERR_UNSUPPORTED; }
    STDMETHOD(Escape)(LPDIEFFESCAPE) { return DIERR_UNSUPPORTED; }
    STDMETHOD(Poll)()
    {
        polls++;
        HRESULT result = scripted_result("poll");
        if (FAILED(result))
            return fail(result);
        if (FAILED(result = pulled_out()))
            return result;
        if (!acquired)
            return DIERR_NOTACQUIRED;
        EnterCriticalSection(&lock);
        advance();
        LeaveCriticalSection(&lock);
        return DI_OK;
    }
    STDMETHOD(SendDeviceData)(DWORD, LPCDIDEVICEOBJECTDATA, LPDWORD, DWORD) { return DIERR_UNSUPPORTED; }
    STDMETHOD(EnumEffectsInFile)(LPCSTR, LPDIENUMEFFECTSINFILECALLBACK, LPVOID, DWORD) { return DIERR_UNSUPPORTED; }
    STDMETHOD(WriteEffectToFile)(LPCSTR, DWORD, LPDIFILEEFFECT, DWORD) { return DIERR_UNSUPPORTED; }
    STDMETHOD(BuildActionMap)(LPDIACTIONFORMATA, LPCSTR, DWORD) { return DIERR_UNSUPPORTED; }
    STDMETHOD(SetActionMap)(LPDIACTIONFORMATA, LPCSTR, DWORD) { return DIERR_UNSUPPORTED; }
    STDMETHOD(GetImageInfo)(LPDIDEVICEIMAGEINFOHEADERA) { return DIERR_UNSUPPORTED; }
};

device *new_device(bool keyboard, int controller)
{
    device *d = new device();
    d->references = 1;
    d->keyboard = keyboard;
    d->controller = controller;
    if (controller >= 0)
        d->info = current.controllers[controller];
    d->acquired = d->ever_acquired = d->exclusive = false;
    d->acquire_time = 0.0;
    d->polls = d->states = d->reads = d->acquires = 0;
    d->steps_applied = 0;
    d->noise_seed = 1;
    memset(&d->state, 0, sizeof d->state);
    d->state.lX = d->state.lY = d->state.lZ = d->state.lRx = d->state.lRy = d->state.lRz = 32767;
    d->state.rglSlider[0] = d->state.rglSlider[1] = 32767;
    for (int i = 0; i < 4; i++)
        d->state.rgdwPOV[i] = 0xFFFFFFFF;
    if (keyboard)
        d->events = current.keys;
    std::stable_sort(d->events.begin(), d->events.end(),
                     [](const key_event &a, const key_event &b) { return a.due_ms < b.due_ms; });
    d->next_event = 0;
    d->notification = NULL;
    d->stop = CreateEventA(NULL, TRUE, FALSE, NULL);
    d->signaller = NULL;
    InitializeCriticalSection(&d->lock);
    d->buffer_capacity = 0;
    d->overflow = false;
    d->sequence = 0;
    if (!keyboard)
    {
        EnterCriticalSection(&devices_lock);
        if (controller < (int) live_fields.size())
            for (const auto &field : live_fields[controller])
                set_field(&d->state, field.first, field.second);
        open_joysticks.push_back(d);
        LeaveCriticalSection(&devices_lock);
    }
    d->reported = d->state;
    return d;
}

void apply_live_line(const char *line)
{
    std::vector<std::string> w = split_words(line);
    if (w.size() < 2)
        return;
    int controller = atoi(w[0].c_str());
    if (controller < 0 || controller >= 64)
        return;
    std::vector<std::pair<std::string, long>> fields;
    int attached = -1;
    for (size_t i = 1; i < w.size(); i++)
    {
        size_t equals = w[i].find('=');
        if (equals == std::string::npos)
            continue;
        long value = strtol(w[i].c_str() + equals + 1, NULL, 0);
        if (w[i].substr(0, equals) == "attached")
            attached = value != 0;
        else
            fields.push_back({ w[i].substr(0, equals), value });
    }
    log_line("Live input %s", line);
    EnterCriticalSection(&devices_lock);
    if ((int) live_fields.size() <= controller)
        live_fields.resize(controller + 1);
    if (attached >= 0)
    {
        if ((int) live_attached.size() <= controller)
            live_attached.resize(controller + 1, -1);
        live_attached[controller] = attached;
        // The loss is signalled as a change is.
        for (device *d : open_joysticks)
            if (d->controller == controller)
            {
                EnterCriticalSection(&d->lock);
                if (d->notification)
                    SetEvent(d->notification);
                LeaveCriticalSection(&d->lock);
            }
    }
    for (const auto &field : fields)
    {
        auto &known = live_fields[controller];
        auto at = std::find_if(known.begin(), known.end(),
                               [&](const std::pair<std::string, long> &f) { return f.first == field.first; });
        if (at != known.end())
            at->second = field.second;
        else
            known.push_back(field);
    }
    for (device *d : open_joysticks)
        if (d->controller == controller)
            d->take_live(fields);
    LeaveCriticalSection(&devices_lock);
}

// Reads the lines appended to the live file since the last signal.
DWORD WINAPI watch_live_input(void *context)
{
    HANDLE signal = (HANDLE) context;
    long offset = 0;
    std::string pending;
    char poll_text[32];
    DWORD poll_ms = INFINITE;
    if (GetEnvironmentVariableA("GAMECFG_DINPUT8_LIVE_POLL_MS", poll_text, sizeof poll_text) && atoi(poll_text) > 0)
        poll_ms = (DWORD) atoi(poll_text);
    for (;;)
    {
        DWORD woken = WaitForSingleObject(signal, poll_ms);
        if (woken != WAIT_OBJECT_0 && woken != WAIT_TIMEOUT)
            break;
        char path[MAX_PATH];
        FILE *file = open_named_file("GAMECFG_DINPUT8_LIVE", "rb", path);
        if (!file)
            continue;
        fseek(file, offset, SEEK_SET);
        char chunk[1024];
        size_t got;
        while ((got = fread(chunk, 1, sizeof chunk, file)) > 0)
        {
            pending.append(chunk, got);
            offset += (long) got;
        }
        fclose(file);
        size_t end;
        while ((end = pending.find('\n')) != std::string::npos)
        {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            apply_live_line(line.c_str());
        }
    }
    return 0;
}

void start_live_input(void)
{
    static bool started = false;
    char path[MAX_PATH];
    if (started || !GetEnvironmentVariableA("GAMECFG_DINPUT8_LIVE", path, sizeof path))
        return;
    started = true;
    HANDLE signal = CreateEventA(NULL, FALSE, FALSE, "gamecfg_dinput8_live");
    if (signal)
        CloseHandle(CreateThread(NULL, 0, watch_live_input, signal, 0, NULL));
}

struct directinput final : public IDirectInput8A
{
    LONG references;

    STDMETHOD_(HRESULT, QueryInterface)(REFIID riid, void **object)
    {
        if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IDirectInput8A))
        {
            AddRef();
            *object = this;
            return S_OK;
        }
        *object = NULL;
        return E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() { return (ULONG) InterlockedIncrement(&references); }
    STDMETHOD_(ULONG, Release)()
    {
        LONG left = InterlockedDecrement(&references);
        if (left == 0)
            delete this;
        return (ULONG) left;
    }
    STDMETHOD(CreateDevice)(REFGUID guid, LPDIRECTINPUTDEVICE8A *result_device, LPUNKNOWN)
    {
        load_scenario();
        *result_device = NULL;
        if (IsEqualGUID(guid, GUID_SysKeyboard))
        {
            log_line("CreateDevice keyboard");
            HRESULT result = scripted_result("keyboard_create");
            if (FAILED(result))
                return result;
            *result_device = new_device(true, -1);
            return DI_OK;
        }
        log_line("CreateDevice %s", guid_text(guid));
        HRESULT result = scripted_result("joystick_create");
        if (FAILED(result))
            return result;
        for (size_t i = 0; i < current.controllers.size(); i++)
            if (IsEqualGUID(guid, current.controllers[i].instance_guid))
            {
                *result_device = new_device(false, (int) i);
                return DI_OK;
            }
        return DIERR_DEVICENOTREG;
    }
    STDMETHOD(EnumDevices)(DWORD type, LPDIENUMDEVICESCALLBACKA callback, LPVOID reference, DWORD flags)
    {
        load_scenario();
        HRESULT result = scripted_result("enum_devices");
        if (FAILED(result))
        {
            log_line("EnumDevices type=%lu flags=%lu fails", (unsigned long) type, (unsigned long) flags);
            return result;
        }
        int calls = 0;
        bool stopped = false;
        if (type == DI8DEVCLASS_GAMECTRL || type == DI8DEVCLASS_ALL)
            for (const scenario_controller &controller : current.controllers)
            {
                if (!controller_attached((int) (&controller - current.controllers.data()))
                    && (flags & DIEDFL_ATTACHEDONLY))
                    continue;
                DIDEVICEINSTANCEA instance;
                memset(&instance, 0, sizeof instance);
                instance.dwSize = sizeof instance;
                instance.guidInstance = controller.instance_guid;
                instance.guidProduct = controller.product_guid;
                instance.dwDevType = DI8DEVTYPE_JOYSTICK | (DI8DEVTYPEJOYSTICK_STANDARD << 8);
                lstrcpynA(instance.tszInstanceName, controller.name.c_str(), MAX_PATH);
                lstrcpynA(instance.tszProductName, controller.name.c_str(), MAX_PATH);
                calls++;
                if (callback(&instance, reference) == DIENUM_STOP)
                {
                    stopped = true;
                    break;
                }
            }
        log_line("EnumDevices type=%lu flags=%lu calls=%d%s", (unsigned long) type, (unsigned long) flags,
                 calls, stopped ? " stopped" : "");
        return DI_OK;
    }
    STDMETHOD(GetDeviceStatus)(REFGUID guid)
    {
        load_scenario();
        for (const scenario_controller &controller : current.controllers)
            if (IsEqualGUID(guid, controller.instance_guid))
                return controller_attached((int) (&controller - current.controllers.data())) ? DI_OK
                                                                                            : DI_NOTATTACHED;
        return DIERR_DEVICENOTREG;
    }
    STDMETHOD(RunControlPanel)(HWND, DWORD) { return DIERR_UNSUPPORTED; }
    STDMETHOD(Initialize)(HINSTANCE, DWORD) { return DI_OK; }
    STDMETHOD(FindDevice)(REFGUID, LPCSTR, LPGUID) { return DIERR_UNSUPPORTED; }
    STDMETHOD(EnumDevicesBySemantics)(LPCSTR, LPDIACTIONFORMATA, LPDIENUMDEVICESBYSEMANTICSCBA, LPVOID, DWORD)
    {
        return DIERR_UNSUPPORTED;
    }
    STDMETHOD(ConfigureDevices)(LPDICONFIGUREDEVICESCALLBACK, LPDICONFIGUREDEVICESPARAMSA, DWORD, LPVOID)
    {
        return DIERR_UNSUPPORTED;
    }
};

} // namespace

extern "C" HRESULT WINAPI DirectInput8Create(HINSTANCE, DWORD version, REFIID riid, LPVOID *object,
                                             LPUNKNOWN outer)
{
    load_scenario();
    call_counts.clear();
    start_live_input();
    log_line("DirectInput8Create version=%04lx ansi=%d outer=%s", (unsigned long) version,
             IsEqualGUID(riid, IID_IDirectInput8A) ? 1 : 0, outer ? "set" : "none");
    *object = NULL;
    HRESULT result = scripted_result("create");
    if (FAILED(result))
        return result;
    if (!IsEqualGUID(riid, IID_IDirectInput8A))
        return E_NOINTERFACE;
    directinput *input = new directinput();
    input->references = 1;
    *object = input;
    return DI_OK;
}

// Lets a test make sure that this double, not the system's DirectInput,
// is the one loaded.
extern "C" int WINAPI dinput8_double_marker(void)
{
    return 1;
}
