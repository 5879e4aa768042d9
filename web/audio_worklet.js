// The page's sound output: plays the blocks the web host hands over (mono
// float samples, in order) and says when sound starts and stops reaching
// the output, with the count of non-zero frames played.
class KlangformerOutput extends AudioWorkletProcessor {
  constructor() {
    super();
    this.blocks = [];
    this.offset = 0;
    this.nonZeroFrames = 0;
    this.sounding = false;
    this.blocksSinceTold = 0;
    this.port.onmessage = (event) => this.blocks.push(event.data);
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    let sounding = false;
    let first = -1;
    for (let i = 0; i < out.length; ++i) {
      let value = 0;
      if (this.blocks.length > 0) {
        const block = this.blocks[0];
        value = block[this.offset++];
        if (this.offset >= block.length) {
          this.blocks.shift();
          this.offset = 0;
        }
      }
      out[i] = value;
      if (value !== 0) {
        if (!sounding) first = i;
        sounding = true;
        this.nonZeroFrames++;
      }
    }
    // Told at once when sound starts or stops, and every 32 blocks (about
    // 85 ms) while it sounds.
    // A start says when, in the context's time, its first sample plays.
    if (sounding !== this.sounding || (sounding && ++this.blocksSinceTold >= 32)) {
      const message = { sounding, nonZeroFrames: this.nonZeroFrames };
      if (sounding && !this.sounding) message.startTime = currentTime + first / sampleRate;
      this.sounding = sounding;
      this.blocksSinceTold = 0;
      this.port.postMessage(message);
    }
    return true;
  }
}

registerProcessor('klangformer-output', KlangformerOutput);
