// The page's MIDI keyboard, through Web MIDI: the browser is asked for it
// only when the person presses "MIDI keyboard" (it may ask them in turn),
// never before. Then every input there is, and every one connected later,
// hands its channel messages to the web host as they come; the host gives
// them their meaning (notes with their velocity, the sustain pedal) as
// the desktop's MIDI port does.
'use strict';

window.KlangformerMidiKeyboard = function (button, statusLine, { allow, send, clicked }) {
  let access = null;
  let asking = false;
  const listened = new Set();

  function Say(text) { statusLine.textContent = text; }

  // Channel messages only (status 80h-EFh, with their two data bytes):
  // the clock and other system messages that keyboards send all the time
  // mean nothing to the piano.
  function Message(event) {
    const data = event.data;
    if (!data || data.length < 3 || data[0] < 0x80 || data[0] >= 0xF0) return;
    send([data[0], data[1] & 0x7F, data[2] & 0x7F]);
  }

  function Connected() {
    return Array.from(access.inputs.values()).filter((input) => input.state !== 'disconnected');
  }
  function ListenToInputs() {
    for (const input of access.inputs.values()) {
      if (listened.has(input)) continue;
      listened.add(input);
      // Setting the handler opens the input.
      input.onmidimessage = Message;
    }
    const names = Connected().map((input) => input.name || 'an unnamed input');
    Say(names.length ? 'MIDI: ' + names.join(', ') : 'MIDI: no keyboard connected yet');
  }

  async function Ask() {
    if (!navigator.requestMIDIAccess) {
      Say('This browser offers no MIDI.');
      return;
    }
    asking = true;
    Say('MIDI: waiting for the browser\u2026');
    try {
      access = await navigator.requestMIDIAccess({ sysex: false });
    } catch (error) {
      const why = (error && (error.message || error.name)) || String(error);
      Say('MIDI not available: ' + why.replace(/\.$/, '') + '.');
      return;
    } finally {
      asking = false;
    }
    access.onstatechange = ListenToInputs;
    ListenToInputs();
  }

  button.addEventListener('click', (event) => {
    allow();
    clicked(event);
    if (!access && !asking) Ask();
  });
};
