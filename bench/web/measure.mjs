// Measures the web build in headless chromium as an emulated phone (SwiftShader WebGL2):
// the time from navigation to the code being ready and to the first drawn frame (tapping
// start as soon as it shows), then frames a second, tick and draw milliseconds over a stretch
// of a fight played by the built-in player, and the wasm memory at its peak.
//   node bench/web/measure.mjs [site folder] [fight seconds]
import { createRequire } from "node:module";
import { execFileSync } from "node:child_process";
import { serve } from "../../tools/web-serve.mjs";

const require = createRequire(new URL("../../tests/web/package.json", import.meta.url));
const { chromium } = require("playwright-core");
const [site = "build/web/site", seconds = "20"] = process.argv.slice(2);
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

const server = await serve(site);
const url = `http://127.0.0.1:${server.address().port}/?autoplay`;
const browser = await chromium.launch({
    executablePath: execFileSync("sh", ["-c", "command -v chromium"]).toString().trim(),
    args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-sandbox"],
});
const context = await browser.newContext({ viewport: { width: 915, height: 412 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true });
const page = await context.newPage();
await page.goto(url);
await page.waitForFunction(() => window.turnbuckle.readyAt !== null, null, { polling: 5, timeout: 60000 });
await page.touchscreen.tap(457, 206);
await page.waitForFunction(() => window.turnbuckle.firstFrameAt !== null, null, { polling: 5, timeout: 60000 });
const start = await page.evaluate(() => ({ ready: window.turnbuckle.readyAt, first: window.turnbuckle.firstFrameAt }));
console.log(`web: code ready ${start.ready.toFixed(0)} ms after navigation; first frame drawn ${start.first.toFixed(0)} ms after navigation (start tapped when ready)`);

// Into a fight: the page's own taps through the menus, the built-in player from the bell.
const state = () => page.evaluate(() => window.turnbuckle.state());
const tap = async ([x, y]) => { await page.touchscreen.tap(x, y); };
for (let i = 0; i < 400; ++i) {
    const s = await state();
    if (s.scene === "GamePlay" && s.joystick)
        break;
    const want = ["onclickAgree", "onClickNo", "Play", "OnSelect", "Easy", "CutSceneManager_Dance", "LetsFight", "OnSkip"];
    const b = s.buttons.find((b) => (b.call === "SelectedLevel" && b.int === 1) || want.includes(b.call));
    if (b && !(b.call === "CutSceneManager_Dance" && s.buttons.some((c) => c.call === "DoneFight")))
        await tap(b.at);
    else if (s.buttons.some((c) => c.call === "DoneFight"))
        await tap(s.buttons.find((c) => c.call === "DoneFight").at);
    await sleep(500);
}
const a = await page.evaluate(() => window.turnbuckle.frameTimes());
const t0 = Date.now();
await sleep(Number(seconds) * 1000);
const b = await page.evaluate(() => window.turnbuckle.frameTimes());
const wall = (Date.now() - t0) / 1000;
const frames = b.frames - a.frames;
console.log(`web: fight at ${await page.evaluate(() => canvas.width + "x" + canvas.height)}: ${(frames / wall).toFixed(1)} frames a second, ` +
            `tick ${(1000 * (b.tickSeconds - a.tickSeconds) / frames).toFixed(2)} ms, draw calls ${(1000 * (b.drawSeconds - a.drawSeconds) / frames).toFixed(2)} ms a frame`);
console.log(`web: wasm memory at its peak ${(b.memoryBytes / 1048576).toFixed(1)} MB`);
await browser.close();
server.close();
